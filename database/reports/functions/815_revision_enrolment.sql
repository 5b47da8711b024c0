-- Enrols a student sent to a revision course ("CR") in a revision class of the same language and period, in one
-- transaction: the failed enrolment is locked first, so two workstations enrolling the same student wait for
-- each other and the second finds the revision enrolment made. The new row copies the failed enrolment's four
-- exam marks from the server; the enrolment trigger takes the class's place.
CREATE OR REPLACE FUNCTION dbo.SpMatriculaCR(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                             pCodAlu integer, pCodCurCR integer, pNumNivCR integer, pNumTurCR integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vFalha TbMatricula;
    vIdioma char(1);
BEGIN
    PERFORM ExigeDireito('MitCCR', 'Usuário sem direito de matricular alunos em cursos de revisão.');
    PERFORM FnTravaMatriculaPropria(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu);
    SELECT m.* INTO vFalha FROM TbMatricula m
     WHERE m.Num_Per = pNumPer AND m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv AND m.Num_Tur = pNumTur
       AND m.Cod_Alu = pCodAlu AND coalesce(m.Via_HE, 'N') = 'N' AND btrim(m.Sgl_Uni) = FnFilialPropria()
       AND btrim(m.Flg_Fec) = 'CR';
    IF NOT FOUND THEN
        RAISE EXCEPTION 'A matrícula de origem não está encaminhada ao curso de revisão.' USING ERRCODE = 'P0001';
    END IF;
    SELECT c.Cod_Idi INTO vIdioma FROM TbCursos c WHERE c.Cod_Cur = pCodCur;
    IF NOT EXISTS (SELECT 1 FROM TbTurmas t JOIN TbCursos c ON c.Cod_Cur = t.Cod_Cur
                    WHERE t.Num_Per = pNumPer AND t.Cod_Cur = pCodCurCR AND t.Num_Niv = pNumNivCR
                      AND t.Num_Tur = pNumTurCR AND c.Tip_Cur = 'V' AND c.Cod_Idi = vIdioma AND t.Dat_Can IS NULL) THEN
        RAISE EXCEPTION 'A turma escolhida não é uma turma de revisão ativa do idioma neste período.'
            USING ERRCODE = 'P0001';
    END IF;
    IF EXISTS (SELECT 1 FROM TbMatricula m JOIN TbCursos c ON c.Cod_Cur = m.Cod_Cur
                WHERE m.Num_Per = pNumPer AND m.Cod_Alu = pCodAlu AND c.Cod_Idi = vIdioma AND c.Tip_Cur = 'V') THEN
        RAISE EXCEPTION 'O aluno já está matriculado em curso de revisão deste idioma.' USING ERRCODE = 'P0001';
    END IF;
    INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Via_HE,
                             Not_MPE, Not_MPO, Not_FE, Not_FO)
    VALUES (pNumPer, pCodCurCR, pNumNivCR, pNumTurCR, pCodAlu, 'F', FnFilialPropria(), 'MP', 'N',
            vFalha.Not_MPE, vFalha.Not_MPO, vFalha.Not_FE, vFalha.Not_FO);
END
$$;

REVOKE EXECUTE ON FUNCTION dbo.SpMatriculaCR(varchar, integer, integer, integer, integer, integer, integer, integer)
    FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpMatriculaCR(varchar, integer, integer, integer, integer, integer, integer, integer)
    TO "Usuarios";
