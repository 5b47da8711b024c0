-- What the financial record shows on the demo branch: student 4's discount is backed by a scholarship proof (the
-- record's repair would otherwise clear it), and student 10 has two levels of the current period with overdue
-- instalments that carry fines, a relatives'-chain discount, a paid and an exempt instalment, and a credit balance.
INSERT INTO dbo.TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Dat_FCB, Per_FCB, Cod_Usu, Dat_Cri)
VALUES (dbo.FnPeriodoDemo(0), 1, 2, 1, 4, 1, dbo.FnInicioPeriodoDemo(0) - 2, 10, 1, dbo.FnInicioPeriodoDemo(0) - 2 + time '09:00');

INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Nom_Pai, Nom_Mae, Flg_Res,
                          End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Dat_Cri) VALUES
    (10, 'IARA MONTEIRO', 'F', '2000-05-12', 'CEN', 'A', '(21) 2555-0110', 'LUIZ MONTEIRO', 'TERESA MONTEIRO', 'A',
     'RUA DO CATETE, 122', 'CATETE', 'RIO DE JANEIRO', 'RJ', '22220-000', dbo.FnInicioPeriodoDemo(0) - 6);

INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Dat_ValPreMat,
                             Pla_Pgto, Dsc_TPM, Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen) VALUES
    (dbo.FnPeriodoDemo(0), 1, 1, 2, 10, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 5, '', 15, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 1, 2, 2, 10, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 3, '', 0, 0, 0, 0, 'N', 'PA');

-- Student 10 is the sister of student 1 in the relatives' chain, with 15 % on the first level.
INSERT INTO dbo.TbCPB (Num_Per, Num_CPB, Num_CDA, Num_CPBPro, Cod_Alu, Nom_Alu, Sgl_Uni, Gra_Par, Per_Des, Flg_Bas,
                       Cod_Usu, Dat_Cri) VALUES
    (dbo.FnPeriodoDemo(0), 101, 1, NULL, 1, 'ANA PAULA FERREIRA', 'CEN', NULL, 0, 'S', 1, dbo.FnInicioPeriodoDemo(0) - 2 + time '09:00'),
    (dbo.FnPeriodoDemo(0), 102, 1, 101, 10, 'IARA MONTEIRO', 'CEN', 'IRMÃ', 15, 'N', 1, dbo.FnInicioPeriodoDemo(0) - 2 + time '09:00');
UPDATE dbo.TbFF SET Per_Des = 15 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 10 AND Num_Niv = 1;
-- The first level's second and third instalments, agreed on earlier days, are overdue.
UPDATE dbo.TbFF SET Dat_Ven = current_date - 160 + 30 * Num_Par
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 10 AND Num_Niv = 1 AND Num_Par IN (2, 3);
UPDATE dbo.TbMatricula SET Dsc_TPM = dbo.FnDscTPM(Num_Per, Cod_Cur, Num_Niv, Pla_Pgto, Per_Des, Per_DesAdc1, Per_DesAdc2,
                                                  Per_DesAdc3)
 WHERE Cod_Alu = 10;

-- The first instalment of the first level received in the bulletin of the period's first day, less the chain's
-- discount.
SELECT dbo.FnDemoRecebeParcelas('CEN', 2, dbo.FnInicioPeriodoDemo(0) + time '11:00',
    ARRAY[ROW(dbo.FnPeriodoDemo(0), 10, 1, 1, 2, 5, 1, 1, p.VlrPar, 0, NULL, NULL, NULL, round(p.VlrPar * 0.85, 2),
              dbo.FnInicioPeriodoDemo(0), NULL)::dbo.TpBaixaParcela])
  FROM dbo.FnPrecoParcela(dbo.FnPeriodoDemo(0), 1, 1, 2, 10, 5) p;

-- The second level's last instalment exempt, and a credit of 5 % on it.
INSERT INTO dbo.TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus, Dat_Ise, Cod_Usu)
VALUES (dbo.FnPeriodoDemo(0), 10, 1, 2, 2, 3, 3, 'CAMPANHA VOLTA ÀS AULAS', dbo.FnInicioPeriodoDemo(0) + 7, 1);
UPDATE dbo.TbFF SET Cod_Bxa = (SELECT Cod_BxaIse FROM dbo.TbParametros LIMIT 1)
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 10 AND Num_Niv = 2 AND Num_Par = 3;
INSERT INTO dbo.TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu)
VALUES (dbo.FnPeriodoDemo(0), 10, 1, 2, 'C', 5);

INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_ALU', 10)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);
