-- The three counts of the loss between two periods, each enrolment counted by its own deadline: made
-- (FnMomentoMatricula) on or before the deadline day and not locked (TbFTM) on or before it. Every comparison is
-- by day, so a lock on the deadline day takes the enrolment out.
--   TotAlu     enrolments of pNumPer (own branch, regular, not from the history) counted by pDatAtu whose
--              student has a regular enrolment of the same language in pNumPerAnt counted by pDatAnt and not
--              transferred (TbTROU) on or before it;
--   TotAluAtu  enrolments of pNumPer counted by pDatAtu;
--   TotAluAnt  enrolments of pNumPerAnt (own branch, regular, not from the history) counted by pDatAnt and not
--              transferred on or before it.
CREATE OR REPLACE FUNCTION dbo.FnPerdaAlunos(pNumPer varchar, pNumPerAnt varchar, pDatAtu date, pDatAnt date)
RETURNS TABLE (TotAlu integer, TotAluAtu integer, TotAluAnt integer)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
WITH regulares AS (
    SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, C.Cod_Idi,
           coalesce(M.Via_HE, 'N') = 'N' AND btrim(M.Sgl_Uni) = FnFilialPropria() AS Propria,
           FnMomentoMatricula(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu)::date AS Dia,
           CASE WHEN M.Num_Per = pNumPer THEN pDatAtu ELSE pDatAnt END AS Limite
      FROM TbMatricula M
      JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur AND C.Tip_Cur = 'R'
     WHERE M.Num_Per IN (pNumPer, pNumPerAnt)
), contadas AS (
    SELECT r.*,
           r.Num_Per = pNumPerAnt AND EXISTS (SELECT 1 FROM TbTROU T
                    WHERE T.Num_Per = r.Num_Per AND T.Cod_Cur = r.Cod_Cur AND T.Num_Niv = r.Num_Niv
                      AND T.Num_Tur = r.Num_Tur AND T.Cod_Alu = r.Cod_Alu AND T.Dat_Trf::date <= r.Limite) AS Transferida
      FROM regulares r
     WHERE r.Dia <= r.Limite
       AND NOT EXISTS (SELECT 1 FROM TbFTM L
                        WHERE L.Num_Per = r.Num_Per AND L.Cod_Cur = r.Cod_Cur AND L.Num_Niv = r.Num_Niv
                          AND L.Num_Tur = r.Num_Tur AND L.Cod_Alu = r.Cod_Alu AND L.Dat_Tra::date <= r.Limite)
)
SELECT (SELECT count(*) FROM contadas a
         WHERE a.Num_Per = pNumPer AND a.Propria
           AND EXISTS (SELECT 1 FROM contadas p
                        WHERE p.Num_Per = pNumPerAnt AND p.Cod_Alu = a.Cod_Alu AND p.Cod_Idi = a.Cod_Idi
                          AND NOT p.Transferida))::integer,
       (SELECT count(*) FROM contadas a WHERE a.Num_Per = pNumPer AND a.Propria)::integer,
       (SELECT count(*) FROM contadas p WHERE p.Num_Per = pNumPerAnt AND p.Propria AND NOT p.Transferida)::integer
$$;

REVOKE EXECUTE ON FUNCTION dbo.FnPerdaAlunos(varchar, varchar, date, date) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.FnPerdaAlunos(varchar, varchar, date, date) TO "Usuarios";
