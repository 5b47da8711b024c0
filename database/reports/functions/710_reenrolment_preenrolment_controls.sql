-- The writes of the re-enrolment control (CGR) and of the pre-enrolment control (CPM): taking a student out of
-- the campaign once he re-enrolled, and undoing a pre-enrolment. Both cancel pre-enrolments the way the
-- enrolment bar does (SpDelMatricula: place back, proofs, package adjusted) and lock first what they change, in
-- the receipt's key order (the enrolments before their instalments), so that a receipt of the same rows at the
-- same moment either waits for the cancellation or makes it wait, and never deadlocks with it.

-- The course-line pseudo-period of the branch.
CREATE OR REPLACE FUNCTION dbo.FnPeriodoLirvane()
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT coalesce((SELECT NULLIF(btrim(P.sNumPerLV), '') FROM TbParametros P LIMIT 1), '9999/9')
$$;

-- Whether the student of the enrolment has an enrolment in a later period in a course of the enrolment's
-- language (the check of the CGR list before a student leaves the control).
CREATE OR REPLACE FUNCTION dbo.FnRematriculouIdioma(pNumPer varchar, pCodCur integer, pNumNiv integer,
                                                    pNumTur integer, pCodAlu integer)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM TbMatricula M
                     JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur
                    WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv
                      AND M.Num_Tur = pNumTur AND M.Cod_Alu = pCodAlu
                      AND EXISTS (SELECT 1 FROM TbMatricula P
                                    JOIN TbCursos D ON D.Cod_Cur = P.Cod_Cur
                                   WHERE P.Cod_Alu = M.Cod_Alu AND P.Num_Per > M.Num_Per AND D.Cod_Idi = C.Cod_Idi))
$$;

-- Cancels one pre-enrolment of the own branch with its contact results. A refusal names the period and class.
CREATE OR REPLACE FUNCTION dbo.FnCancelaPreMatricula(pNumPer varchar, pCodCur integer, pNumNiv integer,
                                                     pNumTur integer, pCodAlu integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vTurma varchar := (SELECT N.Sgl_Niv || '.' || pNumTur FROM TbNiveis N
                        WHERE N.Cod_Cur = pCodCur AND N.Num_Niv = pNumNiv);
BEGIN
    IF NOT EXISTS (SELECT 1 FROM TbMatricula M
                    WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv
                      AND M.Num_Tur = pNumTur AND M.Cod_Alu = pCodAlu AND coalesce(M.Via_HE, 'N') = 'N'
                      AND btrim(M.Sgl_Uni) = FnFilialPropria()) THEN
        RAISE EXCEPTION 'A pré-matrícula do período %, turma %, não é desta filial e não pode ser cancelada.',
            pNumPer, vTurma;
    END IF;
    BEGIN
        PERFORM SpDelMatricula(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu, false);
    EXCEPTION WHEN raise_exception THEN
        RAISE EXCEPTION 'A pré-matrícula do período %, turma %, não pode ser cancelada: %', pNumPer, vTurma, SQLERRM;
    END;
    DELETE FROM TbRstControles R
     WHERE R.Num_Per = pNumPer AND R.Cod_Cur = pCodCur AND R.Num_Niv = pNumNiv AND R.Num_Tur = pNumTur
       AND R.Cod_Alu = pCodAlu;
END
$$;

-- Takes an enrolment of the own branch out of the re-enrolment control once its student has an enrolment of a
-- later period in the same language, and cancels the student's pre-enrolments of later periods (the course
-- line's pseudo-period is no later period). All or nothing; the number of pre-enrolments cancelled. pRB is kept
-- for the callers.
DROP FUNCTION IF EXISTS dbo.SpCancelaCGR(varchar, integer, integer, integer, integer, boolean);
CREATE FUNCTION dbo.SpCancelaCGR(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                 pCodAlu integer, pRB boolean)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vPerLV varchar := FnPeriodoLirvane();
    vPM record;
    vQtd integer := 0;
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF EhLoginDoSistema(session_user::varchar) THEN
        PERFORM ExigeDireito('MitCGR', 'Usuário sem permissão para este controle.');
    END IF;
    -- The enrolment first, then the later pre-enrolments (later periods: later in key order), then their
    -- instalments, as a receipt locks them: one waits for the other, never crosswise.
    PERFORM 1 FROM TbMatricula M
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu AND coalesce(M.Via_HE, 'N') = 'N' AND btrim(M.Sgl_Uni) = FnFilialPropria()
       AND M.Flg_CGR = 'S'
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Esta matrícula não está no controle de rematrícula desta filial.' USING ERRCODE = 'no_data_found';
    END IF;
    PERFORM 1 FROM TbMatricula M
     WHERE M.Cod_Alu = pCodAlu AND M.Num_Per > pNumPer AND M.Num_Per <> vPerLV AND btrim(M.Flg_Mat) = 'PM'
     ORDER BY M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu
       FOR UPDATE OF M;
    PERFORM 1 FROM TbFF F
      JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Cur = F.Cod_Cur AND M.Num_Niv = F.Num_Niv
                        AND M.Num_Tur = F.Num_Tur AND M.Cod_Alu = F.Cod_Alu AND btrim(M.Flg_Mat) = 'PM'
     WHERE F.Cod_Alu = pCodAlu AND F.Num_Per > pNumPer AND F.Num_Per <> vPerLV
     ORDER BY F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par
       FOR UPDATE OF F;
    IF NOT FnRematriculouIdioma(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu) THEN
        RAISE EXCEPTION 'Este aluno não pode ser cancelado, pois não efetuou re-matrícula para um curso deste idioma.';
    END IF;
    UPDATE TbMatricula M SET Flg_CGR = NULL
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu;
    FOR vPM IN SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur FROM TbMatricula M
                WHERE M.Cod_Alu = pCodAlu AND M.Num_Per > pNumPer AND M.Num_Per <> vPerLV
                  AND btrim(M.Flg_Mat) = 'PM'
                ORDER BY M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur LOOP
        PERFORM FnCancelaPreMatricula(vPM.Num_Per, vPM.Cod_Cur, vPM.Num_Niv, vPM.Num_Tur, pCodAlu);
        vQtd := vQtd + 1;
    END LOOP;
    RETURN vQtd;
END
$$;

-- Undoes a pre-enrolment of the own branch from the pre-enrolment control: its contact results of every
-- control, the row, its instalments and proofs, its package row (the package goes when one member would be
-- left); the place goes back.
DROP FUNCTION IF EXISTS dbo.SpCancelaPreMatCPV(varchar, integer, integer, integer, integer);
CREATE FUNCTION dbo.SpCancelaPreMatCPV(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                       pCodAlu integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeMatriculaControle('CPV', pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu);
    -- The enrolment, then its instalments, as a receipt locks them: one waits for the other, never crosswise.
    IF coalesce(FnTravaMatriculaPropria(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu), '') <> 'PM' THEN
        RAISE EXCEPTION 'Esta matrícula não é mais uma pré-matrícula e não pode ser desfeita.';
    END IF;
    PERFORM 1 FROM TbFF F
     WHERE F.Num_Per = pNumPer AND F.Cod_Alu = pCodAlu AND F.Cod_Cur = pCodCur AND F.Num_Niv = pNumNiv
       AND F.Num_Tur = pNumTur
     ORDER BY F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par
       FOR UPDATE;
    PERFORM FnCancelaPreMatricula(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu);
END
$$;

REVOKE EXECUTE ON FUNCTION dbo.FnCancelaPreMatricula(varchar, integer, integer, integer, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.FnRematriculouIdioma(varchar, integer, integer, integer, integer) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpCancelaCGR(varchar, integer, integer, integer, integer, boolean) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpCancelaPreMatCPV(varchar, integer, integer, integer, integer) TO "Usuarios";
