-- Where the attendance sheet is in use (Flg_Fch "S") the absence counts of an enrolment follow its absence rows
-- alone: the diary's triggers keep them, and a program user (the grade sheet) cannot type them.
CREATE OR REPLACE FUNCTION dbo.FnFaltasPelaFch(pVelho jsonb, pNovo jsonb)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT EXISTS (SELECT 1 FROM TbParametros WHERE Flg_Fch = 'S')
$$;

DROP TRIGGER IF EXISTS TgDonoGuardaFaltas ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaFaltas BEFORE UPDATE OF Num_Fal, Num_FalCos ON dbo.TbMatricula
    FOR EACH ROW EXECUTE FUNCTION dbo.TgSoFuncoesDoDono(
        'As faltas são lançadas pela Ficha de Chamada.', 'dbo.FnFaltasPelaFch', 'Num_Fal', 'Num_FalCos');
