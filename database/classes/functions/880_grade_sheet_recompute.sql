-- The grade sheet brings a class's stored averages up to date when it opens: the class's rows are read, the
-- program computes them (the formula never reaches the server) and writes back the rows that change. Both
-- statements are static PL/pgSQL on a generic plan, called through statements the program prepares once per
-- session, so that a session plans them once however many classes it opens (planned per call, the join cost more
-- than the rows it reads). Both run with the caller's rights: the results guard of the enrolments judges the
-- write as it judges any other.

DROP FUNCTION IF EXISTS dbo.FnFilialCDM();

-- The class's course acronym, pass mark and formula beside each of its own-branch, real, not pre-enrolled
-- enrolments with its row version (a class without them: one row, its enrolment columns null). No row when the
-- class does not exist. Rows every program user may read, so it asks no right (the write does); a function for
-- its generic plan, which a statement prepared by the program would not keep (its planner finds a fresh plan
-- for the given class cheaper, and makes one on every call).
CREATE OR REPLACE FUNCTION dbo.FnNotasTurmaCDM(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer)
RETURNS TABLE (Sgl_Cur text, Not_Apr double precision, Dsc_CDM text, Cod_Alu integer,
               Not_MPE double precision, Not_NovMPE double precision, Not_MPO double precision,
               Not_NovMPO double precision, Not_FE double precision, Not_NovFE double precision,
               Not_FO double precision, Not_NovFO double precision, Num_Fal smallint, Not_ILP double precision,
               Not_ASS double precision, Not_ClassPart double precision, Not_TermPaper double precision,
               Not_CompAR double precision, Not_LGP double precision, Not_Did double precision,
               Not_MedTra double precision, Not_MedPrv double precision, Not_MF double precision, Flg_Apr text,
               Flg_Fec text, Versao text)
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
SET plan_cache_mode = force_generic_plan
AS $$
BEGIN
    -- The class's own columns are read once, before its rows: joined beside each row, the small tables would be
    -- scanned again for every student.
    RETURN QUERY
    SELECT K.Sgl_Cur, K.Not_Apr, K.Dsc_CDM, M.Cod_Alu, M.Not_MPE, M.Not_NovMPE, M.Not_MPO, M.Not_NovMPO,
           M.Not_FE, M.Not_NovFE, M.Not_FO, M.Not_NovFO, M.Num_Fal, M.Not_ILP, M.Not_ASS, M.Not_ClassPart,
           M.Not_TermPaper, M.Not_CompAR, M.Not_LGP, M.Not_Did, M.Not_MedTra, M.Not_MedPrv, M.Not_MF,
           M.Flg_Apr::text, M.Flg_Fec::text, M.xmin::text
      FROM (SELECT C.Sgl_Cur::text AS Sgl_Cur, N.Not_Apr, D.Dsc_CDM::text AS Dsc_CDM,
                   (SELECT btrim(P.Sgl_Uni) FROM TbParametros P LIMIT 1) AS Sgl_Uni
              FROM TbTurmas T
              JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv
              JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur
              LEFT JOIN TbCDM D ON D.Cod_CDM = N.Cod_CDM
             WHERE T.Num_Per = pNumPer AND T.Cod_Cur = pCodCur AND T.Num_Niv = pNumNiv AND T.Num_Tur = pNumTur
            OFFSET 0) K
      LEFT JOIN TbMatricula M ON M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv
                             AND M.Num_Tur = pNumTur AND M.Sgl_Uni = K.Sgl_Uni
                             AND M.Via_HE = 'N' AND coalesce(M.Flg_Mat, '') <> 'PM';
END
$$;

-- Writes the class's averages, verdicts and closings given per student, each only where the row is still the
-- version read (a row another workstation changed meanwhile is left for the caller to read again), in the own
-- branch. Returns how many rows were written. A program user without the grade sheet's right is refused (the
-- administrator's connections pass): the branch and the user's active row come from one statement of this
-- function's kept plan, where FnFilialPropria (planned again on every call) and ExigeUsuarioAtivo would cost the
-- opening a tenth of a millisecond each time; his right is TemDireito's. Without an active row ExigeUsuarioAtivo
-- decides, as it does for everyone.
CREATE OR REPLACE FUNCTION dbo.SpGravaMediasCDM(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                                pAlunos integer[], pMedTra double precision[],
                                                pMedPrv double precision[], pMF double precision[], pApr text[],
                                                pFec text[], pVersoes text[])
RETURNS integer
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    vUsuario integer;
    vFilial varchar;
    vLinhas integer;
BEGIN
    SELECT (SELECT btrim(P.Sgl_Uni) FROM TbParametros P LIMIT 1), U.Cod_Usu
      INTO vFilial, vUsuario
      FROM (SELECT) X
      LEFT JOIN TbUsuarios U ON U.Nom_Usu = session_user::varchar COLLATE "default"
                            AND btrim(COALESCE(U.Flg_Sit, '')) = 'A';
    IF vUsuario IS NULL THEN
        PERFORM ExigeUsuarioAtivo();
    ELSIF NOT TemDireito('MitOpeCDM') THEN
        RAISE EXCEPTION 'Usuário sem permissão para esta operação.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    UPDATE TbMatricula M
       SET Not_MedTra = V.Tra, Not_MedPrv = V.Prv, Not_MF = V.MF, Flg_Apr = V.Apr, Flg_Fec = V.Fec
      FROM unnest(pAlunos, pMedTra, pMedPrv, pMF, pApr, pFec, pVersoes) AS V(Cod_Alu, Tra, Prv, MF, Apr, Fec, Versao)
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = V.Cod_Alu AND M.Sgl_Uni = vFilial AND M.xmin::text = V.Versao;
    GET DIAGNOSTICS vLinhas = ROW_COUNT;
    RETURN vLinhas;
END
$$;
