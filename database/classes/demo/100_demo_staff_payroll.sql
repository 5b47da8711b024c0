-- The demo branch's staff time: three employees with their shifts and a month of irregularities, teacher
-- lateness and absences with substitutes, paid extra lessons, this month's payroll information generated as
-- the screen generates it, and both agendas.
INSERT INTO dbo.TbFuncionarios (Num_REM, Nom_Func, Dat_Nas, Hor_Ini1Exp, Hor_Fim1Exp, Hor_Ini2Exp, Hor_Fim2Exp,
                                Hor_Ini1ExpSab, Hor_Fim1ExpSab, Hor_Ini2ExpSab, Hor_Fim2ExpSab, Dsc_Fun, CTPS, Ser_CTPS)
VALUES ('200300400', 'ANA PAULA RIBEIRO', '1988-06-15', '1900-01-01 08:00', '1900-01-01 12:00', '1900-01-01 13:00',
        '1900-01-01 18:00', '1900-01-01 08:00', '1900-01-01 12:00', NULL, NULL, 'SECRETÁRIA', '54321', '010'),
       ('200300401', 'BRUNO COSTA ALVES', '1992-11-03', '1900-01-01 13:00', '1900-01-01 17:00', '1900-01-01 18:00',
        '1900-01-01 22:00', NULL, NULL, NULL, NULL, 'CAIXA', '65432', '011'),
       ('200300402', 'CLÁUDIA MENEZES', '1979-02-27', '1900-01-01 07:30', '1900-01-01 11:30', NULL, NULL,
        '1900-01-01 07:30', '1900-01-01 11:30', NULL, NULL, 'AUXILIAR DE LIMPEZA', '76543', '012');

-- The current month's base period, as the generation reads it.
CREATE TEMP TABLE DemoIFOP ON COMMIT DROP AS
SELECT * FROM dbo.FnDatasIFOP(extract(year FROM current_date)::integer, extract(month FROM current_date)::integer);

-- Every working day of the base period for the first two employees: most without irregularity, a late day, an
-- excused day, one to discount and a day of leave.
INSERT INTO dbo.TbFaltFunc (Num_REM, Dat_Falt, Hor_Ent1Exp, Hor_Sai1Exp, Hor_Ent2Exp, Hor_Sai2Exp, Flg_Abo, Flg_Des,
                            Flg_Afs, Tot_Atr)
SELECT F.Num_REM, D.Dia::date,
       CASE WHEN D.n = 3 THEN F.Hor_Ini1Exp + interval '20 minutes' END,
       CASE WHEN D.n = 3 THEN F.Hor_Fim1Exp END,
       CASE WHEN D.n = 3 THEN F.Hor_Ini2Exp END,
       CASE WHEN D.n = 3 THEN F.Hor_Fim2Exp - interval '10 minutes' END,
       CASE WHEN D.n = 6 THEN 'S' ELSE 'N' END, CASE WHEN D.n = 9 THEN 'S' ELSE 'N' END,
       CASE WHEN D.n = 12 THEN 'S' ELSE 'N' END, CASE WHEN D.n = 3 THEN 30 ELSE 0 END
  FROM dbo.TbFuncionarios F
 CROSS JOIN LATERAL (SELECT g.Dia, row_number() OVER (ORDER BY g.Dia) AS n
                       FROM DemoIFOP P, generate_series(P.Dat_IniBas, P.Dat_FimBas, interval '1 day') AS g (Dia)
                      WHERE extract(isodow FROM g.Dia) <> 7) D
 WHERE F.Num_REM IN ('200300400', '200300401');

-- Lessons of the first teacher's class in the base period: a lateness, an integral absence given by a substitute
-- with bonus, a partial one without bonus, and an excused absence nobody covered.
INSERT INTO dbo.TbFaltProf (Cod_Pro, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Qde_Min, Flg_TipFal, Flg_Abo,
                            Cod_ProSbs, Flg_TipSbs)
SELECT T.Cod_Pro, T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, L.Dia, V.Qde_Min, V.Flg_TipFal, V.Flg_Abo,
       V.Cod_ProSbs, V.Flg_TipSbs
  FROM dbo.TbTurmas T
 CROSS JOIN LATERAL (SELECT g.Dia::date AS Dia, row_number() OVER (ORDER BY g.Dia) AS n
                       FROM DemoIFOP P,
                            generate_series(greatest(P.Dat_IniBas, T.Dat_PriAul), least(P.Dat_FimBas, T.Dat_UltAul),
                                            interval '1 day') AS g (Dia)
                      WHERE strpos(T.Flg_DiaAul, (extract(dow FROM g.Dia)::integer + 1)::text) > 0) L
  JOIN (VALUES (1, 15, NULL, NULL, NULL, NULL), (2, 0, 'I', 'D', 2, 'CB'), (3, 45, 'P', 'D', 3, 'SB'),
               (4, 0, 'I', 'A', NULL, NULL)) AS V (n, Qde_Min, Flg_TipFal, Flg_Abo, Cod_ProSbs, Flg_TipSbs)
    ON V.n = L.n
 WHERE T.Num_Per = dbo.FnPeriodoDemo(0) AND T.Cod_Cur = 1 AND T.Num_Niv = 1 AND T.Num_Tur = 1;

-- Two extra lessons of the base period confirmed for payment and one still waiting for the teacher.
INSERT INTO dbo.TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt)
SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, P.Dat_IniBas + V.Dias, 2, V.Flg_Pgt
  FROM dbo.TbTurmas T, DemoIFOP P, (VALUES (1, 'S'), (8, 'S'), (15, 'N')) AS V (Dias, Flg_Pgt)
 WHERE T.Num_Per = dbo.FnPeriodoDemo(0) AND T.Cod_Cur = 1 AND T.Num_Niv = 2 AND T.Num_Tur = 2
ON CONFLICT DO NOTHING;

SELECT dbo.SpGeraIFOPFunc(Ano, Mes) FROM DemoIFOP;
SELECT count(*) FROM DemoIFOP, LATERAL dbo.SpGeraIFOPProf(Ano, Mes);

-- The secretary's and the director's recurring tasks, this month's and next month's.
INSERT INTO dbo.TbAgendas (Flg_DirSec, Mes, Ord_Seq, Dat_Ref, Dat_Rea, Dsc_Ass)
SELECT A.Flg_DirSec, extract(month FROM current_date + M.Meses)::smallint, A.Ord_Seq, A.Dat_Ref,
       CASE WHEN M.Meses = interval '0' AND A.Feito THEN current_date - 1 END, A.Dsc_Ass
  FROM (VALUES ('S', 1, 'ATÉ O DIA 5', true, 'Conferir as fichas financeiras dos alunos em atraso e emitir as cartas de cobrança.'),
               ('S', 2, 'DIA 10', false, 'Transcrever AFA e AFP do mês a partir das folhas de ponto assinadas.'),
               ('S', 3, 'ÚLTIMA SEMANA', false, 'Imprimir as folhas de ponto (FPP e FPM) do mês seguinte.'),
               ('D', 1, 'ATÉ O DIA 5', true, 'Emitir e conferir o IFOP do mês e enviá-lo ao departamento de pessoal.'),
               ('D', 2, 'DIA 15', false, 'Reunião pedagógica com os professores.'))
       AS A (Flg_DirSec, Ord_Seq, Dat_Ref, Feito, Dsc_Ass),
       (VALUES (interval '0'), (interval '1 month')) AS M (Meses);
