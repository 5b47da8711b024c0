-- Sirnel's demo: a class of the current period with enrolled ("MP"), dependent ("MD") and pre-enrolled ("PM")
-- students, students whose letters go to each kind of responsible person (and one without a birth date), and
-- ex-students of the current period: enrolled before its previous period, in neither it nor the current one.

-- The previous period as Sirnel counts it (terms 1 and 2 give term 3 of the year before, term 3 gives term 2),
-- and the period before that, where the ex-students last studied.
CREATE TEMP TABLE demo_etq AS
WITH p AS (
    SELECT split_part(dbo.FnPeriodoDemo(0), '/', 1)::integer AS Ano, split_part(dbo.FnPeriodoDemo(0), '/', 2)::integer AS Termo
), a AS (
    SELECT CASE WHEN Termo = 3 THEN Ano ELSE Ano - 1 END AS Ano, CASE WHEN Termo = 3 THEN 2 ELSE 3 END AS Termo FROM p
)
SELECT a.Ano || '/' || a.Termo AS Anterior,
       CASE WHEN a.Termo = 1 THEN (a.Ano - 1) || '/3' ELSE a.Ano || '/' || (a.Termo - 1) END AS Antigo
  FROM a;

INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul,
                          Dat_PriAul, Dat_UltAul, Sal_MesInt, Sal_PriAul, Num_Itv, Sgl_Uni, Cod_UF)
SELECT v.Num_Per, 1, 1, 1, 1, 15, '08:00', '09:30', '246', v.Ini, v.Ini + 100, 0, 0, 0, 'CEN', 'RJ'
  FROM (SELECT Antigo AS Num_Per, dbo.FnInicioPeriodoDemo(-2) - 240 AS Ini FROM demo_etq
        UNION ALL
        SELECT Anterior, dbo.FnInicioPeriodoDemo(-2) - 120 FROM demo_etq) v
ON CONFLICT DO NOTHING;

INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Nom_Pai, Nom_Mae, Flg_Res,
                          Nom_Res, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Dat_Cri) VALUES
    (12001, 'JÚLIA TAVARES', 'F', '2012-02-20', 'CEN', 'A', '(21) 2555-1201', 'ROBERTO TAVARES', 'PAULA TAVARES', 'P',
     NULL, 'RUA CONDE DE BONFIM, 410', 'TIJUCA', 'RIO DE JANEIRO', 'RJ', '20520-050', dbo.FnInicioPeriodoDemo(0) - 20),
    (12002, 'KAIO BARRETO', 'M', NULL, 'CEN', 'A', '(21) 2555-1202', 'LUÍS BARRETO', 'DORA BARRETO', 'M',
     NULL, 'RUA HADDOCK LOBO, 95', 'TIJUCA', 'RIO DE JANEIRO', 'RJ', '20260-140', dbo.FnInicioPeriodoDemo(0) - 20),
    (12003, 'LARA VIEIRA', 'F', '1993-07-07', 'CEN', 'A', '(21) 2555-1203', NULL, NULL, 'A',
     NULL, 'RUA PINHEIRO MACHADO, 12', 'LARANJEIRAS', 'RIO DE JANEIRO', 'RJ', '22231-090', dbo.FnInicioPeriodoDemo(0) - 19),
    (12004, 'MATEUS GALVÃO', 'M', '2013-10-01', 'CEN', 'A', '(21) 2555-1204', NULL, NULL, 'O',
     'TEREZA GALVÃO (AVÓ)', 'RUA DAS PALMEIRAS, 33', 'BOTAFOGO', 'RIO DE JANEIRO', 'RJ', '22270-070', dbo.FnInicioPeriodoDemo(0) - 19),
    (12005, 'NINA CARVALHO', 'F', '2014-05-25', 'CEN', 'A', '(21) 2555-1205', NULL, NULL, 'O',
     NULL, 'RUA GENERAL GLICÉRIO, 7', 'LARANJEIRAS', 'RIO DE JANEIRO', 'RJ', '22245-120', dbo.FnInicioPeriodoDemo(0) - 18),
    (12010, 'OTÁVIO RAMOS', 'M', '1996-01-30', 'CEN', 'A', '(21) 2555-1210', NULL, 'SÍLVIA RAMOS', 'A',
     NULL, 'RUA MARQUÊS DE ABRANTES, 150', 'FLAMENGO', 'RIO DE JANEIRO', 'RJ', '22230-061', dbo.FnInicioPeriodoDemo(-2) - 260),
    (12011, 'PRISCILA MOTTA', 'F', '2011-03-03', 'CEN', 'A', '(21) 2555-1211', NULL, 'ALICE MOTTA', 'M',
     NULL, 'RUA SÃO SALVADOR, 18', 'FLAMENGO', 'RIO DE JANEIRO', 'RJ', '22231-170', dbo.FnInicioPeriodoDemo(-2) - 260),
    (12012, 'RAFAEL DUARTE', 'M', '1991-11-11', 'CEN', 'A', '(21) 2555-1212', NULL, NULL, 'A',
     NULL, 'RUA BAMBINA, 60', 'BOTAFOGO', 'RIO DE JANEIRO', 'RJ', '22251-050', dbo.FnInicioPeriodoDemo(-2) - 260),
    (12013, 'SOFIA LOPES', 'F', '2009-09-19', 'CEN', 'A', '(21) 2555-1213', 'ANDRÉ LOPES', NULL, 'P',
     NULL, 'RUA ALICE, 240', 'LARANJEIRAS', 'RIO DE JANEIRO', 'RJ', '22241-020', dbo.FnInicioPeriodoDemo(-2) - 260);

-- The class 1.2 of the current period: JÚLIA enrolled (her first instalment exempt), the others pre-enrolled
-- without a plan yet; IVAN MORAES is its dependent enrolment.
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Dat_ValPreMat,
                             Pla_Pgto, Dsc_TPM, Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen)
SELECT dbo.FnPeriodoDemo(0), 1, 2, 2, v.Cod_Alu, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) + 20, v.Pla, v.Tpm,
       0, 0, 0, 0, 'N', 'PA'
  FROM (VALUES (12001, 3, '3 x 550,00'), (12002, 0, NULL), (12003, 0, NULL), (12004, 0, NULL), (12005, 0, NULL))
    AS v (Cod_Alu, Pla, Tpm);
INSERT INTO dbo.TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus, Dat_Ise, Cod_Usu)
VALUES (dbo.FnPeriodoDemo(0), 12001, 1, 2, 2, 3, 1, 'ACORDO DA DIREÇÃO', dbo.FnInicioPeriodoDemo(0), 1);
UPDATE dbo.TbFF SET Cod_Bxa = (SELECT Cod_BxaIse FROM dbo.TbParametros LIMIT 1)
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 12001 AND Num_Par = 1;
UPDATE dbo.TbMatricula SET Flg_Mat = 'MP', Dat_ValPreMat = NULL
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 12001;

-- Earlier enrolments: OTÁVIO finished, PRISCILA locked her enrolment, RAFAEL was transferred out (no
-- ex-student), SOFIA studied in the previous period too (no ex-student).
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, Per_Des,
                             Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_Apr)
SELECT v.Num_Per, 1, 1, 1, v.Cod_Alu, 'F', 'CEN', v.Flg_Mat, 0, 0, 0, 0, 0, 'N', 'S'
  FROM demo_etq e
 CROSS JOIN LATERAL (VALUES (e.Antigo, 12010, 'MP'), (e.Antigo, 12011, 'MT'), (e.Antigo, 12012, 'TR'),
                            (e.Antigo, 12013, 'MP'), (e.Anterior, 12013, 'MP')) AS v (Num_Per, Cod_Alu, Flg_Mat);

DROP TABLE demo_etq;

INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_ALU', 12013)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);
