-- What the refunds, the settlement and the audit find in the demo: HELENA CASTRO paid her first three
-- instalments and a fee at CARLA_SOUZA's desk today, a visitor from another branch paid a fee there too (the
-- documents still to be emitted); HELENA owes 3 % of her level and OTÁVIO PRADO holds a credit of 4 % of his;
-- the operators' history holds a shortfall of CARLA's beside the supervisor's surplus of the closed day.
INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Nom_Pai, Nom_Mae, Flg_Res,
                          End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Dat_Cri) VALUES
    (30, 'HELENA CASTRO', 'F', '1996-02-11', 'CEN', 'A', '(21) 2555-0130', 'RUI CASTRO', 'MÔNICA CASTRO', 'A',
     'RUA PAISSANDU, 33', 'FLAMENGO', 'RIO DE JANEIRO', 'RJ', '22210-080', dbo.FnInicioPeriodoDemo(0) - 6),
    (31, 'OTÁVIO PRADO', 'M', '1993-10-05', 'CEN', 'A', '(21) 2555-0131', 'LUIZ PRADO', 'DORA PRADO', 'A',
     'RUA DO CATETE, 250', 'CATETE', 'RIO DE JANEIRO', 'RJ', '22220-001', dbo.FnInicioPeriodoDemo(0) - 6);
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, Dsc_TPM,
                             Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen) VALUES
    (dbo.FnPeriodoDemo(0), 1, 1, 1, 30, 'F', 'CEN', 'MP', 5, '5 x 315,00', 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 1, 2, 1, 31, 'F', 'CEN', 'MP', 5, '5 x 315,00', 0, 0, 0, 0, 'N', 'PA');

-- HELENA's receipt of today at 10:15 (instalments 1 to 3 at their price, then the second-call exam fee, one
-- document each, a second apart) and the visitor's fee at 10:20; each fee's document is known below by its moment.
SELECT dbo.FnDemoRecebeAoPreco('CEN', 5, current_date + time '10:15',
    ARRAY(SELECT f FROM dbo.TbFF f WHERE f.Num_Per = dbo.FnPeriodoDemo(0) AND f.Cod_Alu = 30 AND f.Num_Par <= 3));

INSERT INTO dbo.TbNFEmitida (Cod_NF, Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, End_Dst, Bai_Dst, Cid_Dst, CEP_Dst, UF_Dst,
                             Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Vlr_Prd, Vlr_Ser, Vlr_Tot)
SELECT nextval(pg_get_serial_sequence('dbo.tbnfemitida', 'cod_nf')), 'CEN', 5, O.Cod_CFO, D.Cod_Alu, D.Nome,
       A.End_Res, A.Bai_Res, A.Cid_Res, A.CEP_Res, A.UF_Res, current_date, current_date + D.Hora, 'N', 'S', 0,
       D.Total, D.Total
  FROM (VALUES (2, 'RT', 30, 'HELENA CASTRO', 25.00, time '10:15:01'),
               (3, 'RT', NULL, 'VISITANTE DA FILIAL NORTE', 8.50, time '10:20:00')) AS D(n, Tip_Ope, Cod_Alu, Nome, Total, Hora)
  JOIN LATERAL (SELECT O.Cod_CFO FROM dbo.TbOpeCaixa O WHERE O.Tip_Ope = D.Tip_Ope ORDER BY O.Cod_Ope LIMIT 1) O ON true
  LEFT JOIN dbo.TbAlunos A ON A.Cod_Alu = D.Cod_Alu
 ORDER BY D.n;
INSERT INTO dbo.TbServicosNFEmi (Cod_NF, Num_Ite, Cod_Alu, Cod_Tax, Qtd, Vlr_Tot, Dat_Cri)
SELECT N.Cod_NF, 1, N.Cod_Alu, CASE WHEN N.Cod_Alu IS NULL THEN 4 ELSE 3 END, 1, N.Vlr_Tot, N.Dat_Cri
  FROM dbo.TbNFEmitida N
 WHERE N.Num_BCX = 5 AND N.Dat_Cri IN (current_date + time '10:15:01', current_date + time '10:20:00');
INSERT INTO dbo.TbTaxasPagas (Cod_Alu, Cod_Tax, Dat_Pgt, Qtd, Cod_Usu)
SELECT 30, 3, current_date + time '10:15:01', 1, Cod_Usu FROM dbo.TbUsuarios WHERE Nom_Usu = 'CARLA_SOUZA';

-- Their money in CARLA's bulletin, after its earlier movements.
INSERT INTO dbo.TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu, Tip_Alu, Cod_NF,
                          Flg_Rec)
SELECT 'CEN', 5, (SELECT Num_AutUlt FROM dbo.TbBCX WHERE Sgl_Uni = 'CEN' AND Num_BCX = 5)
                 + row_number() OVER (ORDER BY N.Cod_NF),
       N.Vlr_Tot, 0, C.Num_Cnt, O.Dsc_His, N.Cod_Alu, coalesce(A.Nom_Alu, N.Nom_Dst),
       CASE WHEN N.Cod_Alu IS NULL THEN 'O' ELSE 'M' END, N.Cod_NF, 'S'
  FROM dbo.TbNFEmitida N
  LEFT JOIN dbo.TbAlunos A ON A.Cod_Alu = N.Cod_Alu
  JOIN LATERAL (SELECT O.Tip_Ope, O.Dsc_His FROM dbo.TbOpeCaixa O WHERE O.Tip_Ope = 'RT' ORDER BY O.Cod_Ope LIMIT 1) O ON true
  CROSS JOIN LATERAL dbo.FnContaOperacao('CEN', O.Tip_Ope, 'C') C
 WHERE N.Num_BCX = 5 AND N.Dat_Cri IN (current_date + time '10:15:01', current_date + time '10:20:00');
UPDATE dbo.TbBCX B SET Num_AutUlt = (SELECT max(M.Num_Aut) FROM dbo.TbMovBcx M WHERE M.Sgl_Uni = B.Sgl_Uni AND M.Num_BCX = B.Num_BCX)
 WHERE B.Sgl_Uni = 'CEN' AND B.Num_BCX = 5;

-- A debit and a credit carried on a level, settled on their own at the desk.
INSERT INTO dbo.TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) VALUES
    (dbo.FnPeriodoDemo(0), 30, 1, 1, 'D', 3),
    (dbo.FnPeriodoDemo(0), 31, 1, 2, 'C', 4);

-- A shortfall recorded on CARLA_SOUZA's bulletin of the closed day, beside the supervisor's surplus.
INSERT INTO dbo.TbHistDifCaixa (Sgl_Uni, Num_BCX, Vlr_Dif, Flg_DebCre, Dsc_His) VALUES ('CEN', 4, 2.50, 'D', 'FALTA NO FECHAMENTO');
