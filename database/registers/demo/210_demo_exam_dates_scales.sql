-- Exam dates of the demo's current period, the mid-period exams in its middle week and the finals in its last
-- weeks, and, for the classes the demo has in it, a scale of invigilators.
CREATE TEMP TABLE demo_semanas ON COMMIT DROP AS
SELECT date_trunc('week', dbo.FnInicioPeriodoDemo(0) + (dbo.FnFimPeriodoDemo(0) - dbo.FnInicioPeriodoDemo(0)) / 2)::date AS Meio,
       dbo.FnFimPeriodoDemo(0) - 18 AS Final;

INSERT INTO dbo.TbDatPrv1C (Num_Per, Tip_Prv, Flg_DiaAul, Dat_Prv)
SELECT dbo.FnPeriodoDemo(0), v.Tip_Prv, v.Dias, CASE WHEN v.Tip_Prv LIKE 'MP%' THEN s.Meio ELSE s.Final END + v.Dia
  FROM demo_semanas s
 CROSS JOIN (VALUES ('MPE', '24', 0), ('MPE', '35', 1), ('MPE', '7', 5), ('MPO', '24', 9), ('MPO', '35', 10),
                    ('FE', '24', 2), ('FE', '35', 3), ('FE', '7', 5), ('FO', '24', 7), ('FO', '35', 8)) AS v (Tip_Prv, Dias, Dia);
INSERT INTO dbo.TbDatPrv2C (Num_Per, Tip_Prv, Dat_Prv)
SELECT dbo.FnPeriodoDemo(0), v.Tip_Prv, CASE WHEN v.Tip_Prv LIKE '%MP%' THEN s.Meio ELSE s.Final END + v.Dia
  FROM demo_semanas s
 CROSS JOIN (VALUES ('MPE', 12), ('FE', 9), ('NMPE', 19), ('NFE', 10)) AS v (Tip_Prv, Dia);

INSERT INTO dbo.TbEscalaProf (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Tip_Prv, Tip_Ecl, Cod_Pro)
SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, 'FE', 'F', CASE WHEN T.Cod_Pro = 1 THEN 2 ELSE 1 END
  FROM dbo.TbTurmas T
 WHERE T.Num_Per = dbo.FnPeriodoDemo(0) AND T.Dat_Can IS NULL;
