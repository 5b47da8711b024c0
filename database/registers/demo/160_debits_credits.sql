-- Two enrolments of the current period with their instalments (the enrolment area's demo does not write any yet), a debit,
-- a credit that exempts an instalment, and an exemption.
INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Nom_Mae, Flg_Res, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res)
SELECT v.* FROM (VALUES
    (9001, 'JOÃO PEREIRA', 'M', 'CEN', 'LÚCIA PEREIRA', 'M', 'RUA DO OUVIDOR, 50', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20040-030'),
    (9002, 'MARIANA COSTA', 'F', 'CEN', 'HELENA COSTA', 'A', 'RUA DA QUITANDA, 8', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20011-030'))
    AS v (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Nom_Mae, Flg_Res, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res)
WHERE NOT EXISTS (SELECT 1 FROM dbo.TbAlunos a WHERE a.Cod_Alu = v.Cod_Alu);

INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, Flg_FF)
SELECT v.* FROM (VALUES (dbo.FnPeriodoDemo(0), 1::smallint, 1::smallint, 1::smallint, 9001, 'S', 'CEN', 'MP', 5::smallint, 'A'),
                        (dbo.FnPeriodoDemo(0), 1::smallint, 2::smallint, 1::smallint, 9002, 'S', 'CEN', 'MP', 3::smallint, 'A'))
    AS v (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, Flg_FF)
WHERE NOT EXISTS (SELECT 1 FROM dbo.TbMatricula m
                   WHERE m.Num_Per = v.Num_Per AND m.Cod_Alu = v.Cod_Alu AND m.Cod_Cur = v.Cod_Cur AND m.Num_Niv = v.Num_Niv);

INSERT INTO dbo.TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven, Per_Des, Flg_Mul, Sgl_Uni)
SELECT m.Num_Per, m.Cod_Alu, m.Cod_Cur, m.Num_Niv, m.Num_Tur, m.Pla_Pgto, g.Num_Par,
       CASE WHEN g.Num_Par > 1 THEN d.Dat_Ven END, 0, 'S', 'CEN'
  FROM dbo.TbMatricula m
 CROSS JOIN LATERAL generate_series(1, m.Pla_Pgto) AS g (Num_Par)
  LEFT JOIN dbo.TbDatVen d ON d.Num_Per = m.Num_Per AND d.Pla_Pgto = m.Pla_Pgto AND d.Num_Par = g.Num_Par
 WHERE m.Cod_Alu IN (9001, 9002) AND m.Num_Per = dbo.FnPeriodoDemo(0)
   AND NOT EXISTS (SELECT 1 FROM dbo.TbFF f WHERE f.Cod_Alu = m.Cod_Alu AND f.Num_Per = m.Num_Per);
-- JOÃO's first instalment is received at the desk with the enrolments' on the period's first day.

INSERT INTO dbo.TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu)
VALUES (dbo.FnPeriodoDemo(0), 9001, 1, 1, LOCALTIMESTAMP(0), 50.00, 'D', 'REPOSIÇÃO DE AULA', 1),
       (dbo.FnPeriodoDemo(0), 9002, 1, 2, LOCALTIMESTAMP(0), 650.00, 'C', 'PAGAMENTO EM DUPLICIDADE', 1);
INSERT INTO dbo.TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus, Dat_Ise, Cod_Usu)
VALUES (dbo.FnPeriodoDemo(0), 9001, 1, 1, 1, 5, 2, 'BOLSA DE MÉRITO', dbo.FnInicioPeriodoDemo(0) + 28, 1);

INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_ALU', 9002)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = GREATEST(dbo.TbCtrSequencia.Num_Seq, 9002);
