-- The demo branch's rooms, the classes of the current period and those of the next one, its price group with the
-- monthly fees of each period (the current one raised a month after it began) and of the course line, the payment
-- plans with their due dates (the current period's fall after the day the demo is built), the late-payment terms
-- and the relatives' scholarship.
INSERT INTO dbo.TbSalas (Num_Sal) VALUES (1), (2), (3), (4), (5);

INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul,
                          Dat_PriAul, Dat_UltAul, Sal_MesInt, Sal_PriAul, Num_Itv, Dat_IniLic, Dat_FimLic, Sgl_Uni,
                          Cod_UF)
SELECT dbo.FnPeriodoDemo(0), t.Cod_Cur, t.Num_Niv, t.Num_Tur, t.Num_Sal, t.Num_MaxVag, t.Hor_Ini::time, t.Hor_Fim::time,
       t.Dias, dbo.FnDiaAulaDemo(dbo.FnInicioPeriodoDemo(0), t.Dias, 1), dbo.FnDiaAulaDemo(dbo.FnFimPeriodoDemo(0), t.Dias, -1),
       0, 0, t.Num_Itv, t.IniLic::time, t.FimLic::time, 'CEN', 'RJ'
  FROM (VALUES (1, 1, 1, 1, 15, '08:00', '09:30', '246', 0, NULL, NULL),
               (1, 1, 2, 2, 15, '19:00', '20:30', '35', 10, '19:40', '19:50'),
               (1, 2, 1, 1, 12, '10:00', '11:30', '246', 0, NULL, NULL),
               (1, 2, 2, 3, 12, '14:00', '15:30', '7', 0, NULL, NULL),
               (1, 3, 1, 4, 12, '19:00', '20:30', '35', 0, NULL, NULL),
               (2, 1, 1, 4, 10, '18:00', '19:30', '24', 0, NULL, NULL),
               (5, 1, 1, 3, 15, '16:00', '17:30', '24', 0, NULL, NULL),
               (5, 2, 1, 3, 15, '16:00', '17:30', '35', 0, NULL, NULL))
    AS t (Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Dias, Num_Itv, IniLic, FimLic);

-- The next period repeats the first class of every level.
INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul,
                          Dat_PriAul, Dat_UltAul, Sal_MesInt, Sal_PriAul, Num_Itv, Dat_IniLic, Dat_FimLic, Sgl_Uni,
                          Cod_UF)
SELECT dbo.FnPeriodoDemo(1), t.Cod_Cur, t.Num_Niv, t.Num_Tur, t.Num_Sal, t.Num_MaxVag, t.Hor_Ini, t.Hor_Fim,
       t.Flg_DiaAul, dbo.FnDiaAulaDemo(dbo.FnInicioPeriodoDemo(1), t.Flg_DiaAul, 1),
       dbo.FnDiaAulaDemo(dbo.FnFimPeriodoDemo(1), t.Flg_DiaAul, -1), 0, 0, t.Num_Itv, t.Dat_IniLic, t.Dat_FimLic,
       'CEN', 'RJ'
  FROM dbo.TbTurmas t
 WHERE t.Num_Per = dbo.FnPeriodoDemo(0) AND t.Num_Tur = 1;

INSERT INTO dbo.TbGrpPrc (Cod_Grp, Dsc_Grp) VALUES (1, 'GRUPO CAPITAL'), (2, 'GRUPO INTERIOR');
INSERT INTO dbo.TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CEN'), (1, 2, 'CEN'), (1, 3, 'CEN'), (1, 9, 'CEN');

-- Each period's table is published a month before it begins, the next period's a week ago.
INSERT INTO dbo.TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int, sFlgMatAntLV)
SELECT p.Num_Per, g.Cod_Grp, n.Cod_Cur, n.Num_Niv, p.Vig, dbo.FnArredondaPreco(p.Base * g.Fator * n.Fator), NULL
  FROM (SELECT x.Num_Per, least((x.Dat_PriAul - interval '1 month')::date, current_date - 7) AS Vig, 1500.00 AS Base
          FROM dbo.FnPeriodosDemo(current_date) x
        UNION ALL
        SELECT dbo.FnPeriodoDemo(0), (dbo.FnInicioPeriodoDemo(0) + interval '1 month')::date, 1620.00) AS p (Num_Per, Vig, Base)
 CROSS JOIN (VALUES (1, 1.0), (2, 0.9)) AS g (Cod_Grp, Fator)
 CROSS JOIN (VALUES (1, 1, 1.0), (1, 2, 1.1), (1, 3, 1.2), (2, 1, 1.2), (5, 1, 0.9), (5, 2, 1.0)) AS n (Cod_Cur, Num_Niv, Fator);
INSERT INTO dbo.TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int, sFlgMatAntLV) VALUES
    ('9999/9', 1, 3, 1, (current_date - interval '1 year')::date, 2400.00, 'N'),
    ('9999/9', 1, 3, 2, (current_date - interval '1 year')::date, 2640.00, 'N'),
    ('9999/9', 1, 3, 1, dbo.FnInicioPeriodoDemo(0), 2520.00, 'S'),
    ('9999/9', 1, 3, 2, dbo.FnInicioPeriodoDemo(0), 2760.00, 'N');

-- Plans 1, 3 and 5 of each period (their due-date rows come with them), the standard set and alternative 1:
-- monthly from each period's start, the current period's from the month after the day the demo is built.
INSERT INTO dbo.TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur)
SELECT p.Num_Per, x.Pla_Pgto, x.Per_Acr, x.Flg_TipCur
  FROM dbo.FnPeriodosDemo(current_date) p
 CROSS JOIN (VALUES (1, 0, 'RVE'), (3, 0, 'RV'), (5, 5, 'R')) AS x (Pla_Pgto, Per_Acr, Flg_TipCur);
UPDATE dbo.TbDatVen d
   SET Dat_Ven = v.Dia, Dat_Alt1 = v.Dia + 10
  FROM (SELECT pe.Num_Per, n.Num_Par,
               CASE WHEN pe.Desloc = 0
                    THEN (date_trunc('month', current_date + make_interval(months => n.Num_Par - 1)) + interval '9 days')::date
                    ELSE (pe.Dat_PriAul + make_interval(months => n.Num_Par - 1))::date + 5 END AS Dia
          FROM dbo.FnPeriodosDemo(current_date) pe CROSS JOIN generate_series(1, 5) AS n (Num_Par)) v
 WHERE v.Num_Per = d.Num_Per AND v.Num_Par = d.Num_Par;
INSERT INTO dbo.TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur, iDiaVntLV) VALUES
    ('9999/9', 1, 0, 'F', NULL), ('9999/9', 6, 0, 'F', 10), ('9999/9', 12, 4, 'F', 10);

UPDATE dbo.TbPeriodos SET Per_Mul = 2, Per_JurMor = 1, Tip_JurMor = 'C', Num_DiaAtr = 30, Flg_Fxo = 'F';
UPDATE dbo.TbParametros SET Flg_BolPar = 'S', Flg_DesPar = 'N', Des_Par = 10;
