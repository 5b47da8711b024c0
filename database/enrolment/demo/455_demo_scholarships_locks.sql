-- Scholarships, a chain of three, a lock with a credit and a closed record on the demo branch: three students of
-- class ABC1.2 enrolled with instalment 1 paid.
INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Flg_Res, End_Res, Bai_Res, Cid_Res,
                          UF_Res, CEP_Res, Dat_Cri) VALUES
    (450, 'LAURA BATISTA', 'F', '2002-02-02', 'CEN', 'A', '(21) 2555-0450', 'A', 'RUA BENJAMIN CONSTANT, 30', 'GLÓRIA',
     'RIO DE JANEIRO', 'RJ', '20241-150', dbo.FnInicioPeriodoDemo(0) - 5),
    (451, 'MARCOS TEIXEIRA', 'M', '1994-07-21', 'CEN', 'A', '(21) 2555-0451', 'A', 'RUA CÂNDIDO MENDES, 8', 'GLÓRIA',
     'RIO DE JANEIRO', 'RJ', '20241-220', dbo.FnInicioPeriodoDemo(0) - 5),
    (452, 'IGOR MONTEIRO', 'M', '2006-10-10', 'CEN', 'A', '(21) 2555-0452', 'A', 'RUA DO CATETE, 122', 'CATETE',
     'RIO DE JANEIRO', 'RJ', '22220-000', dbo.FnInicioPeriodoDemo(0) - 5);
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, Dsc_TPM,
                             Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen)
SELECT dbo.FnPeriodoDemo(0), 1, 1, 2, a, 'F', 'CEN', 'PM', 3, '', CASE a WHEN 451 THEN 20 ELSE 0 END, 0, 0, 0, 'N', 'PA'
  FROM unnest(ARRAY[450, 451, 452]) a;

-- Marcos's 20 % agreement, proven; the server derives his instalments' discount.
INSERT INTO dbo.TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Dat_FCB, Per_FCB, Cod_Usu, Dat_Cri, Num_Alt,
                       Nom_EmpEsc)
VALUES (dbo.FnPeriodoDemo(0), 1, 1, 2, 451, 1, dbo.FnInicioPeriodoDemo(0) - 3, 20, 1,
        dbo.FnInicioPeriodoDemo(0) - 3 + time '10:00', 0, 'CONSTRUTORA ATLÂNTICA');

-- Instalment 1 of each paid at the desk on the period's first day, at its amount.
SELECT dbo.FnDemoRecebeParcelas('CEN', 2, dbo.FnInicioPeriodoDemo(0) + time '09:30',
    (SELECT array_agg(ROW(v.Num_Per, v.Cod_Alu, v.Cod_Cur, v.Num_Niv, v.Num_Tur, v.Pla_Pgto, v.Num_Par, 1, v.VlrPar, 0,
                          NULL, NULL, NULL, v.VlrPagar, dbo.FnInicioPeriodoDemo(0), NULL)::dbo.TpBaixaParcela
                      ORDER BY v.Num_Per, v.Cod_Alu, v.Cod_Cur, v.Num_Niv, v.Num_Tur, v.Pla_Pgto, v.Num_Par)
       FROM unnest(ARRAY[450, 451, 452]) a
      CROSS JOIN LATERAL dbo.FnValorParcelaAberta(dbo.FnPeriodoDemo(0), a, false, false) v
      WHERE v.Num_Par = 1));
UPDATE dbo.TbMatricula SET Flg_Mat = 'MP', Dat_ValPreMat = NULL
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu IN (450, 451, 452);

-- Ana Paula's chain (Ana Paula base, Iara) gets Igor, Iara's brother, as its third member, linked in order.
INSERT INTO dbo.TbCadeia (Num_CDA, Num_CPBPri, Num_CPBBas) VALUES (1, 101, 101)
    ON CONFLICT (Num_CDA) DO UPDATE SET Num_CPBPri = 101, Num_CPBBas = 101;
INSERT INTO dbo.TbCPB (Num_Per, Num_CPB, Num_CDA, Num_CPBPro, Cod_Alu, Nom_Alu, Sgl_Uni, Gra_Par, Per_Des, Flg_Bas, Cod_Usu,
                       Dat_Cri)
VALUES (dbo.FnPeriodoDemo(0), 103, 1, 0, 452, 'IGOR MONTEIRO', 'CEN', 'IRMÃO', 10, 'N', 1,
        dbo.FnInicioPeriodoDemo(0) - 2 + time '11:00');
UPDATE dbo.TbCPB SET Num_CPBPro = CASE Num_CPB WHEN 101 THEN 102 ELSE 103 END
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Num_CPB IN (101, 102);
UPDATE dbo.TbFF SET Flg_DesCPB = 'S' WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 452 AND Cod_Bxa IS NULL;
SELECT dbo.FnAplicaDescontoFF(dbo.FnPeriodoDemo(0), 452);

-- Laura locked her enrolment after a credit was left on her level.
INSERT INTO dbo.TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu)
VALUES (dbo.FnPeriodoDemo(0), 450, 1, 1, 60, 'C', 'CRÉDITO DE PAGAMENTO EM DUPLICIDADE', 1);
INSERT INTO dbo.TbFTM (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra, Dat_UltAul, Flg_Jtf, Dsc_Mot, Flg_Sld, Cod_Usu)
VALUES (dbo.FnPeriodoDemo(0), 1, 1, 2, 450, current_date - 3 + time '15:20', current_date - 5, 'O', 'MUDANÇA DE CIDADE', 'S', 1);
UPDATE dbo.TbMatricula SET Flg_Mat = 'MT', Flg_Fec = 'MT'
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 450;

-- Marcos's record closed, what he still owed converted into a debit.
INSERT INTO dbo.TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu)
SELECT dbo.FnPeriodoDemo(0), 451, 1, 1, sum(v.VlrPagar), 'D',
       'PARCELA(S) NÃO PAGA(S). PER. ' || dbo.FnPeriodoExibido(dbo.FnPeriodoDemo(0)) || ' NÍV. ' || btrim(min(n.Sgl_Niv)), 1
  FROM dbo.FnValorParcelaAberta(dbo.FnPeriodoDemo(0), 451, true, false) v
  JOIN dbo.TbNiveis n ON n.Cod_Cur = v.Cod_Cur AND n.Num_Niv = v.Num_Niv;
UPDATE dbo.TbMatricula SET Flg_FF = 'F', Dat_FecFF = localtimestamp(0)
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 451;
