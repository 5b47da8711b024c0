-- The teacher's opinion of the follow-up control CAA: the enrolment's CAA row created or updated with it alone,
-- leaving the contact result, its date and its recorder as they are.
DROP FUNCTION IF EXISTS dbo.SpGravaPacPro(varchar, integer, integer, integer, integer, text);
CREATE FUNCTION dbo.SpGravaPacPro(NumPer varchar, CodCur integer, NumNiv integer, NumTur integer, CodAlu integer,
                                  PacPro text)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    PERFORM ExigeMatriculaControle('CAA', NumPer, CodCur, NumNiv, NumTur, CodAlu);
    INSERT INTO TbRstControles AS R (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Pac_Pro)
    VALUES ('CAA', NumPer, CodCur, NumNiv, NumTur, CodAlu, PacPro)
    ON CONFLICT (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Ctr) DO UPDATE SET Pac_Pro = EXCLUDED.Pac_Pro;
END
$$;
