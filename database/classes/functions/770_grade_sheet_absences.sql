-- Where the attendance sheet is in use (Flg_Fch "S") the absence counts of an enrolment in one of the branch's
-- classes follow its absence rows alone: the diary's triggers keep them, and a program user (the grade sheet, the
-- school history) cannot type them. A row of a class the branch does not hold (studies at another branch or
-- franchisee kept by the school history) has no lesson days to count, so its count stays typed. An empty count
-- and 0 are the same count: a screen that writes 0 where none was stored changes nothing.
CREATE OR REPLACE FUNCTION dbo.FnFaltasPelaFch(pVelho jsonb, pNovo jsonb)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT (coalesce((pVelho ->> 'num_fal')::integer, 0) <> coalesce((pNovo ->> 'num_fal')::integer, 0)
        OR coalesce((pVelho ->> 'num_falcos')::integer, 0) <> coalesce((pNovo ->> 'num_falcos')::integer, 0))
   AND EXISTS (SELECT 1 FROM TbParametros WHERE Flg_Fch = 'S')
   AND EXISTS (SELECT 1 FROM TbTurmas T
                WHERE T.Num_Per = pNovo ->> 'num_per' AND T.Cod_Cur = (pNovo ->> 'cod_cur')::integer
                  AND T.Num_Niv = (pNovo ->> 'num_niv')::integer AND T.Num_Tur = (pNovo ->> 'num_tur')::integer)
$$;

DROP TRIGGER IF EXISTS TgDonoGuardaFaltas ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaFaltas BEFORE UPDATE OF Num_Fal, Num_FalCos ON dbo.TbMatricula
    FOR EACH ROW WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE')) EXECUTE FUNCTION dbo.TgSoFuncoesDoDono(
        'As faltas são lançadas pela Ficha de Chamada.', 'dbo.FnFaltasPelaFch', 'Num_Fal', 'Num_FalCos');
