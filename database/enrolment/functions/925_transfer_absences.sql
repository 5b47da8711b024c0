-- The absences a received student brings from his origin are his history there, not this branch's attendance
-- sheet: where the sheet is in use its guard (TgDonoGuardaFaltas) keeps them from every screen, so the receipt of
-- a transferred student writes them through this function. Like the paid amount, they go only into the
-- pre-enrolment that continues the transfer, in the transaction that writes it (the row's xmin is this
-- transaction), and only while it counts none: no other enrolment's count can be set this way.
DROP FUNCTION IF EXISTS dbo.SpGravaFaltasTROU(varchar, integer, integer, integer, integer, integer, integer);
CREATE FUNCTION dbo.SpGravaFaltasTROU(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                      pCodAlu integer, pNumFal integer, pNumFalCos integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitMatPreMat', 'MitTROU'],
                               'Usuário sem direito de receber alunos transferidos.');
    IF NOT (coalesce(pNumFal, 0) BETWEEN 0 AND 32767 AND coalesce(pNumFalCos, 0) BETWEEN 0 AND 32767) THEN
        RAISE EXCEPTION 'Número de faltas inválido.' USING ERRCODE = 'P0001';
    END IF;
    IF coalesce(FnTravaMatriculaPropria(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu), '') <> 'PM'
       OR NOT EXISTS (SELECT 1 FROM TbMatricula M
                       WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv
                         AND M.Num_Tur = pNumTur AND M.Cod_Alu = pCodAlu
                         AND coalesce(btrim(M.Sgl_UniAnt), '') <> '' AND M.xmin = pg_current_xact_id()::xid
                         AND coalesce(M.Num_Fal, 0) = 0 AND coalesce(M.Num_FalCos, 0) = 0) THEN
        RAISE EXCEPTION 'As faltas da origem só são lançadas com a pré-matrícula do aluno transferido.'
            USING ERRCODE = 'P0001';
    END IF;
    UPDATE TbMatricula M SET Num_Fal = pNumFal, Num_FalCos = pNumFalCos
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu;
END
$$;

REVOKE ALL ON FUNCTION dbo.SpGravaFaltasTROU(varchar, integer, integer, integer, integer, integer, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpGravaFaltasTROU(varchar, integer, integer, integer, integer, integer, integer)
    TO "Usuarios";
