-- The class diary of the demo's current period. Each class with enrolled students has its last twelve lesson days
-- before today (every fifth of two lessons, every seventh of three) and about one absence in twenty; the first
-- student of the first class missed the last three lessons. The first adult level's class has its programme
-- copied, dated and an extra activity; that class has teacher's irregularities with and without providences and
-- the one the run of absences gives; its students have concepts.
CREATE TEMP TABLE DemoDias ON COMMIT DROP AS
SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, D.Dia, D.n,
       CASE WHEN D.n % 5 = 0 THEN 2 WHEN D.n % 7 = 0 THEN 3 ELSE 1 END AS Aulas
  FROM dbo.TbTurmas T
 CROSS JOIN LATERAL (
        SELECT g::date AS Dia, row_number() OVER (ORDER BY g DESC) AS n
          FROM generate_series(T.Dat_PriAul, current_date - 1, interval '1 day') AS g
         WHERE strpos(T.Flg_DiaAul, (extract(dow FROM g)::integer + 1)::text) > 0
           AND NOT EXISTS (SELECT 1 FROM dbo.TbDatSemAula S WHERE S.Num_Per = T.Num_Per AND S.Dat_SemAul = g::date)) D
 WHERE T.Num_Per = dbo.FnPeriodoDemo(0) AND D.n <= 12
   AND EXISTS (SELECT 1 FROM dbo.TbMatricula M
                WHERE M.Num_Per = T.Num_Per AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv
                  AND M.Num_Tur = T.Num_Tur AND M.Flg_Mat IN ('MP', 'MD') AND M.Via_HE = 'N');

-- The student whose run of absences the demo shows: the first of the first class.
CREATE TEMP TABLE DemoCorrida ON COMMIT DROP AS
SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu
  FROM dbo.TbMatricula M
 WHERE (M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur) =
       (SELECT Num_Per, Cod_Cur, Num_Niv, Num_Tur FROM DemoDias ORDER BY 2, 3, 4 LIMIT 1)
   AND M.Flg_Mat IN ('MP', 'MD') AND M.Via_HE = 'N'
 ORDER BY M.Cod_Alu
 LIMIT 1;

INSERT INTO dbo.TbAulasDadas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul)
SELECT D.Num_Per, D.Cod_Cur, D.Num_Niv, D.Num_Tur, dbo.FnHoraAula(D.Dia, D.Aulas, k)
  FROM DemoDias D
 CROSS JOIN LATERAL generate_series(1, D.Aulas) AS k;

INSERT INTO dbo.TbFaltaAlu (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Aul)
SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, A.Dat_Aul
  FROM dbo.TbMatricula M
  JOIN dbo.TbAulasDadas A ON A.Num_Per = M.Num_Per AND A.Cod_Cur = M.Cod_Cur AND A.Num_Niv = M.Num_Niv
                         AND A.Num_Tur = M.Num_Tur
  LEFT JOIN DemoCorrida C ON C.Num_Per = M.Num_Per AND C.Cod_Cur = M.Cod_Cur AND C.Num_Niv = M.Num_Niv
                         AND C.Num_Tur = M.Num_Tur AND C.Cod_Alu = M.Cod_Alu
 WHERE M.Flg_Mat IN ('MP', 'MD') AND M.Via_HE = 'N'
   AND CASE WHEN C.Cod_Alu IS NULL THEN abs(hashtext(M.Cod_Alu || ' ' || A.Dat_Aul)) % 20 = 0
            ELSE A.Dat_Aul >= (SELECT min(X.Dat_Aul) FROM (SELECT B.Dat_Aul FROM dbo.TbAulasDadas B
                                                             WHERE B.Num_Per = M.Num_Per AND B.Cod_Cur = M.Cod_Cur
                                                               AND B.Num_Niv = M.Num_Niv AND B.Num_Tur = M.Num_Tur
                                                             ORDER BY B.Dat_Aul DESC LIMIT 3) X) END;

-- The programme of the first adult level's classes, its first lessons dated on the first lesson days, and an
-- extra activity after them.
SELECT dbo.SpGeraFPA(T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur)
  FROM (SELECT DISTINCT Num_Per, Cod_Cur, Num_Niv, Num_Tur FROM DemoDias WHERE Cod_Cur = 1 AND Num_Niv = 1) T;
UPDATE dbo.TbFPATurma P
   SET Dat_Aul = D.Dia, Dsc_UltIte = 'LIÇÃO ' || coalesce(P.Num_Lic, 1), Dsc_And = 'EM DIA'
  FROM DemoDias D
 WHERE D.Num_Per = P.Num_Per AND D.Cod_Cur = P.Cod_Cur AND D.Num_Niv = P.Num_Niv AND D.Num_Tur = P.Num_Tur
   AND D.n = (SELECT max(n) FROM DemoDias E WHERE E.Num_Per = D.Num_Per AND E.Cod_Cur = D.Cod_Cur
                 AND E.Num_Niv = D.Num_Niv AND E.Num_Tur = D.Num_Tur) + 1 - P.Num_Aul;
SELECT dbo.SpInsFPAExtra(T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, 'JOGO DE VOCABULÁRIO', 15, NULL, NULL, NULL)
  FROM (SELECT DISTINCT Num_Per, Cod_Cur, Num_Niv, Num_Tur FROM DemoDias WHERE Cod_Cur = 1 AND Num_Niv = 1) T;

-- The teacher's irregularities on the run's class: one untouched, one with the director's suggestion, one settled.
CREATE TEMP TABLE DemoRit ON COMMIT DROP AS
SELECT dbo.SpInsRitPro(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, V.Dsc, V.Lic) AS Cod_RIT, V.n
  FROM (SELECT M.*, row_number() OVER (ORDER BY M.Cod_Alu) AS n
          FROM dbo.TbMatricula M JOIN DemoCorrida C ON C.Num_Per = M.Num_Per AND C.Cod_Cur = M.Cod_Cur
                                                   AND C.Num_Niv = M.Num_Niv AND C.Num_Tur = M.Num_Tur
         WHERE M.Flg_Mat IN ('MP', 'MD') AND M.Via_HE = 'N') M
  JOIN (VALUES (1, 'PRECISA ASSISTIR AULA DE APOIO', NULL),
               (2, 'ESTÁ ATRASADO COM EXERCÍCIOS DA(S) LIÇÃO(ÕES) :', '3, 4'),
               (3, 'CHEGA ATRASADO', NULL)) AS V (n, Dsc, Lic) ON V.n = M.n;
UPDATE dbo.TbRit R SET Dsc_PrvSug = 'Telefonar', Dat_PrvSug = current_date
  FROM DemoRit D WHERE D.Cod_RIT = R.Cod_RIT AND D.n >= 2;
UPDATE dbo.TbRit R SET Dsc_Prv = 'OK', Dat_Prv = current_date
  FROM DemoRit D WHERE D.Cod_RIT = R.Cod_RIT AND D.n = 3;
SELECT dbo.SpGeraRITSec(dbo.FnPeriodoDemo(0), 0, 3, true);

UPDATE dbo.TbMatricula M SET Cod_Coe = (ARRAY['A', 'B', 'C'])[1 + M.Cod_Alu % 3]
  FROM DemoCorrida C
 WHERE C.Num_Per = M.Num_Per AND C.Cod_Cur = M.Cod_Cur AND C.Num_Niv = M.Num_Niv AND C.Num_Tur = M.Num_Tur
   AND M.Flg_Mat IN ('MP', 'MD');
