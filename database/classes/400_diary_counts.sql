-- An enrolment as the absence counts name it: the class key and the student.
CREATE TYPE dbo.TpMatricula AS (Num_Per varchar(8), Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint,
                                Cod_Alu integer);

-- Irregularity codes come from the counter "COD_RIT", which goes on after the largest code stored.
INSERT INTO dbo.TbNomSequencia (Nom_Seq, Nom_Tab, Nom_Col, Flg_SoSrv)
VALUES ('COD_RIT', 'TbRit', 'Cod_RIT', 'N')
ON CONFLICT (Nom_Seq) DO NOTHING;

-- The lessons and absences of a class are read by class and date.
CREATE INDEX IxTbFaltaAlu_Aula ON dbo.TbFaltaAlu (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul);

-- Enrolments with absence rows take their counts from them: the total, and the run of missed lessons at the
-- class's latest lessons back to the last one attended.
WITH Aulas AS (
    SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, A.Dat_Aul,
           EXISTS (SELECT 1 FROM dbo.TbFaltaAlu F
                    WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv
                      AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu AND F.Dat_Aul = A.Dat_Aul) AS Faltou
      FROM dbo.TbMatricula M
      JOIN dbo.TbAulasDadas A ON A.Num_Per = M.Num_Per AND A.Cod_Cur = M.Cod_Cur AND A.Num_Niv = M.Num_Niv
                             AND A.Num_Tur = M.Num_Tur
     WHERE EXISTS (SELECT 1 FROM dbo.TbFaltaAlu F
                    WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv
                      AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu)),
Corridas AS (
    SELECT A.Num_Per, A.Cod_Cur, A.Num_Niv, A.Num_Tur, A.Cod_Alu,
           count(*) FILTER (WHERE A.Faltou AND A.Dat_Aul > coalesce(U.Presente, '-infinity')) AS FalCos
      FROM Aulas A
      LEFT JOIN (SELECT Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, max(Dat_Aul) AS Presente
                   FROM Aulas WHERE NOT Faltou GROUP BY 1, 2, 3, 4, 5) U USING (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu)
     GROUP BY 1, 2, 3, 4, 5)
UPDATE dbo.TbMatricula M
   SET Num_Fal = (SELECT count(*) FROM dbo.TbFaltaAlu F
                   WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv
                     AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu),
       Num_FalCos = coalesce((SELECT C.FalCos FROM Corridas C
                               WHERE C.Num_Per = M.Num_Per AND C.Cod_Cur = M.Cod_Cur AND C.Num_Niv = M.Num_Niv
                                 AND C.Num_Tur = M.Num_Tur AND C.Cod_Alu = M.Cod_Alu), 0)
 WHERE EXISTS (SELECT 1 FROM dbo.TbFaltaAlu F
                WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv
                  AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu);

-- Lesson days and absences are written only by the attendance sheet's functions, which keep the counts.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbAulasDadas, dbo.TbFaltaAlu FROM "Usuarios";
