-- Exam dates of the demo's current period and, for the classes the demo has in it, a scale of invigilators.
INSERT INTO dbo.TbDatPrv1C (Num_Per, Tip_Prv, Flg_DiaAul, Dat_Prv) VALUES
    ('2026/3', 'MPE', '24', '2026-10-05'), ('2026/3', 'MPE', '35', '2026-10-06'), ('2026/3', 'MPE', '7', '2026-10-10'),
    ('2026/3', 'MPO', '24', '2026-10-14'), ('2026/3', 'MPO', '35', '2026-10-15'),
    ('2026/3', 'FE', '24', '2026-12-02'), ('2026/3', 'FE', '35', '2026-12-03'), ('2026/3', 'FE', '7', '2026-12-05'),
    ('2026/3', 'FO', '24', '2026-12-07'), ('2026/3', 'FO', '35', '2026-12-08');
INSERT INTO dbo.TbDatPrv2C (Num_Per, Tip_Prv, Dat_Prv) VALUES
    ('2026/3', 'MPE', '2026-10-17'), ('2026/3', 'FE', '2026-12-09'),
    ('2026/3', 'NMPE', '2026-10-24'), ('2026/3', 'NFE', '2026-12-10');

INSERT INTO dbo.TbEscalaProf (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Tip_Prv, Tip_Ecl, Cod_Pro)
SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, 'FE', 'F', CASE WHEN T.Cod_Pro = 1 THEN 2 ELSE 1 END
  FROM dbo.TbTurmas T
 WHERE T.Num_Per = '2026/3' AND T.Dat_Can IS NULL;
