-- The demo branch's rooms and classes of 2026/3, its price group with the monthly fees of 2026 and of the
-- course line, the payment plans with their due dates, the late-payment terms and the relatives' scholarship.
INSERT INTO dbo.TbSalas (Num_Sal) VALUES (1), (2), (3), (4), (5);

INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul,
                          Dat_PriAul, Dat_UltAul, Sal_MesInt, Sal_PriAul, Num_Itv, Dat_IniLic, Dat_FimLic, Sgl_Uni,
                          Cod_UF) VALUES
    ('2026/3', 1, 1, 1, 1, 15, '08:00', '09:30', '246', '2026-08-03', '2026-12-11', 0, 0, 0, NULL, NULL, 'CEN', 'RJ'),
    ('2026/3', 1, 1, 2, 2, 15, '19:00', '20:30', '35', '2026-08-04', '2026-12-10', 0, 0, 10, '19:40', '19:50', 'CEN', 'RJ'),
    ('2026/3', 1, 2, 1, 1, 12, '10:00', '11:30', '246', '2026-08-03', '2026-12-11', 0, 0, 0, NULL, NULL, 'CEN', 'RJ'),
    ('2026/3', 1, 2, 2, 3, 12, '14:00', '15:30', '7', '2026-08-08', '2026-12-05', 0, 0, 0, NULL, NULL, 'CEN', 'RJ'),
    ('2026/3', 2, 1, 1, 4, 10, '18:00', '19:30', '24', '2026-08-03', '2026-12-09', 0, 0, 0, NULL, NULL, 'CEN', 'RJ');

INSERT INTO dbo.TbGrpPrc (Cod_Grp, Dsc_Grp) VALUES (1, 'GRUPO CAPITAL'), (2, 'GRUPO INTERIOR');
INSERT INTO dbo.TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CEN'), (1, 2, 'CEN'), (1, 3, 'CEN'), (1, 9, 'CEN');

INSERT INTO dbo.TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int, sFlgMatAntLV)
SELECT p.Num_Per, g.Cod_Grp, n.Cod_Cur, n.Num_Niv, p.Vig, dbo.FnArredondaPreco(p.Base * g.Fator * n.Fator), NULL
  FROM (VALUES ('2026/1', DATE '2025-12-01', 900.00), ('2026/2', DATE '2026-02-01', 1500.00),
               ('2026/3', DATE '2026-07-01', 1500.00), ('2026/3', DATE '2026-10-01', 1620.00)) AS p (Num_Per, Vig, Base)
 CROSS JOIN (VALUES (1, 1.0), (2, 0.9)) AS g (Cod_Grp, Fator)
 CROSS JOIN (VALUES (1, 1, 1.0), (1, 2, 1.1), (2, 1, 1.2)) AS n (Cod_Cur, Num_Niv, Fator);
INSERT INTO dbo.TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int, sFlgMatAntLV) VALUES
    ('9999/9', 1, 3, 1, '2026-01-01', 2400.00, 'N'),
    ('9999/9', 1, 3, 2, '2026-01-01', 2640.00, 'N'),
    ('9999/9', 1, 3, 1, '2026-09-01', 2520.00, 'S'),
    ('9999/9', 1, 3, 2, '2026-09-01', 2760.00, 'N');

-- Plans 1, 3 and 5 of each term (their due-date rows come with them), the standard set and alternative 1.
INSERT INTO dbo.TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur)
SELECT p.Num_Per, x.Pla_Pgto, x.Per_Acr, x.Flg_TipCur
  FROM (VALUES ('2026/1'), ('2026/2'), ('2026/3')) AS p (Num_Per)
 CROSS JOIN (VALUES (1, 0, 'RVE'), (3, 0, 'RV'), (5, 5, 'R')) AS x (Pla_Pgto, Per_Acr, Flg_TipCur);
UPDATE dbo.TbDatVen d
   SET Dat_Ven = (pe.Dat_PriAul + ((d.Num_Par - 1) || ' months')::interval)::date + 5,
       Dat_Alt1 = (pe.Dat_PriAul + ((d.Num_Par - 1) || ' months')::interval)::date + 15
  FROM dbo.TbPeriodos pe
 WHERE pe.Num_Per = d.Num_Per;
INSERT INTO dbo.TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur, iDiaVntLV) VALUES
    ('9999/9', 1, 0, 'F', NULL), ('9999/9', 6, 0, 'F', 10), ('9999/9', 12, 4, 'F', 10);

UPDATE dbo.TbPeriodos SET Per_Mul = 2, Per_JurMor = 1, Tip_JurMor = 'C', Num_DiaAtr = 30, Flg_Fxo = 'F';
UPDATE dbo.TbParametros SET Flg_BolPar = 'S', Flg_DesPar = 'N', Des_Par = 10;
