-- The students captured in a period up to the end of a base day: the enrolments of the period of the own branch
-- (not from the history) in the languages chosen (pIdioma "T" for all, else the letters of Cod_Idi), made
-- (FnMomentoMatricula) on or before pDatBase. Tipo 'N' a student with no enrolment of the language in an
-- earlier period, 'X' one with such an enrolment but none in pNumPerAnt, 'A' one enrolled in pNumPerAnt,
-- listed only in first-term mode (pPer1 'S' and a period of term 1). Received transfers follow the same rule.
-- pTipo 'G' leaves out the special courses (TbCurEsp), 'E' keeps only them, 'T' both, anything else gives
-- nothing. Seq counts the rows made on or before the row's moment, so equal moments share the higher number.
CREATE OR REPLACE FUNCTION dbo.SpCaptacaoAluno(pIdioma varchar, pNumPer varchar, pNumPerAnt varchar, pTipo varchar,
                                               pDatBase date, pPer1 varchar)
RETURNS TABLE (Seq integer, Cod_Alu integer, Nom_Alu varchar, Tipo char(1), Cod_Cur smallint, Num_Niv smallint,
               Num_Tur smallint, Turma varchar, Dat_Pgt timestamp, Nom_Usu varchar, Quebra varchar)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
WITH feitas AS (
    SELECT M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur, C.Cod_Idi,
           FnMomentoMatricula(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu) AS Momento
      FROM TbMatricula M
      JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur
     WHERE M.Num_Per = pNumPer AND coalesce(M.Via_HE, 'N') = 'N' AND btrim(M.Sgl_Uni) = FnFilialPropria()
       AND (pIdioma = 'T' OR strpos(pIdioma, C.Cod_Idi) > 0)
       AND CASE pTipo WHEN 'T' THEN true
                      WHEN 'G' THEN NOT EXISTS (SELECT 1 FROM TbCurEsp E WHERE E.Cod_Cur = M.Cod_Cur)
                      WHEN 'E' THEN EXISTS (SELECT 1 FROM TbCurEsp E WHERE E.Cod_Cur = M.Cod_Cur)
                      ELSE false END
), tipadas AS (
    SELECT f.*,
           CASE WHEN NOT EXISTS (SELECT 1 FROM TbMatricula H JOIN TbCursos HC ON HC.Cod_Cur = H.Cod_Cur
                                  WHERE H.Cod_Alu = f.Cod_Alu AND HC.Cod_Idi = f.Cod_Idi AND H.Num_Per < pNumPer) THEN 'N'
                WHEN NOT EXISTS (SELECT 1 FROM TbMatricula H JOIN TbCursos HC ON HC.Cod_Cur = H.Cod_Cur
                                  WHERE H.Cod_Alu = f.Cod_Alu AND HC.Cod_Idi = f.Cod_Idi AND H.Num_Per = pNumPerAnt) THEN 'X'
                ELSE 'A' END::char(1) AS Tipo
      FROM feitas f
     WHERE f.Momento < pDatBase + 1
), listadas AS (
    SELECT t.* FROM tipadas t
     WHERE t.Tipo <> 'A' OR (pPer1 = 'S' AND split_part(pNumPer, '/', 2) = '1')
)
SELECT (count(*) OVER (ORDER BY l.Momento RANGE BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW))::integer,
       l.Cod_Alu, A.Nom_Alu, l.Tipo, l.Cod_Cur, l.Num_Niv, l.Num_Tur,
       (btrim(N.Sgl_Niv) || '.' || l.Num_Tur)::varchar, l.Momento,
       (SELECT U.Nom_Usu FROM TbFF F JOIN TbUsuarios U ON U.Cod_Usu = F.Cod_Usu
         WHERE F.Num_Per = pNumPer AND F.Cod_Cur = l.Cod_Cur AND F.Num_Niv = l.Num_Niv AND F.Num_Tur = l.Num_Tur
           AND F.Cod_Alu = l.Cod_Alu AND F.Num_Par = 1 AND F.Cod_Bxa IS NOT NULL
         ORDER BY F.Dat_HorPgt LIMIT 1),
       left(I.Dsc_Idi, 55)::varchar
  FROM listadas l
  JOIN TbAlunos A ON A.Cod_Alu = l.Cod_Alu
  LEFT JOIN TbNiveis N ON N.Cod_Cur = l.Cod_Cur AND N.Num_Niv = l.Num_Niv
  LEFT JOIN TbIdiomas I ON I.Cod_Idi = l.Cod_Idi
 ORDER BY l.Momento, A.Nom_Alu, l.Cod_Alu
$$;

REVOKE EXECUTE ON FUNCTION dbo.SpCaptacaoAluno(varchar, varchar, varchar, varchar, date, varchar) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpCaptacaoAluno(varchar, varchar, varchar, varchar, date, varchar) TO "Usuarios";
