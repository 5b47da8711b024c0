-- An enrolment's marks, absences, exam conditions and result are what its certificate, its next level and the
-- statistics go by. They are entered on the user's connection by the screens that keep them: the grade sheet,
-- the exam control, the class diary, and the school history with the enrolment of a received transfer (the
-- screens that open it). A program user holding none of their rights changes none of them, nor writes them into a
-- row he inserts; the server's own functions (run as the owner) and the build pass.

-- An update statement is judged once: its old and new rows paired by key, any pair whose results differ needs one
-- of the rights (a row whose key changed has no pair, so it counts when it carries a result).
CREATE OR REPLACE FUNCTION dbo.TgGuardaResultadoMatricula()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF EXISTS (
        SELECT 1
          FROM Velhas O
          FULL JOIN Novas N ON (N.Num_Per, N.Cod_Cur, N.Num_Niv, N.Num_Tur, N.Cod_Alu)
                             = (O.Num_Per, O.Cod_Cur, O.Num_Niv, O.Num_Tur, O.Cod_Alu)
         WHERE (
                O.Flg_Apr, O.Flg_Fec, O.Not_MF, O.Cod_Coe, O.Cod_CoeLic, O.Num_Fal, O.Num_FalCos,
                O.Not_MedLic, O.Not_MPE, O.Not_MPO, O.Not_FE, O.Not_FO, O.Not_NovMPO, O.Not_NovMPE,
                O.Not_NovFE, O.Not_NovFO, O.Not_ILP, O.Not_ASS, O.Not_ClassPart, O.Not_TermPaper,
                O.Not_CompAR, O.Not_LGP, O.Not_Did, O.Not_MedTra, O.Not_MedPrv, O.Not_CCLSEsc,
                O.Not_CCLSOra, O.Flg_ExeMP, O.Flg_ExeF, O.Flg_PlnMP, O.Flg_PlnF)
               IS DISTINCT FROM (
                N.Flg_Apr, N.Flg_Fec, N.Not_MF, N.Cod_Coe, N.Cod_CoeLic, N.Num_Fal, N.Num_FalCos,
                N.Not_MedLic, N.Not_MPE, N.Not_MPO, N.Not_FE, N.Not_FO, N.Not_NovMPO, N.Not_NovMPE,
                N.Not_NovFE, N.Not_NovFO, N.Not_ILP, N.Not_ASS, N.Not_ClassPart, N.Not_TermPaper,
                N.Not_CompAR, N.Not_LGP, N.Not_Did, N.Not_MedTra, N.Not_MedPrv, N.Not_CCLSEsc,
                N.Not_CCLSOra, N.Flg_ExeMP, N.Flg_ExeF, N.Flg_PlnMP, N.Flg_PlnF)) THEN
        PERFORM ExigeDireitoDeCadastro(TG_ARGV);
    END IF;
    RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS TgDonoGuardaResultado ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaResultado AFTER UPDATE ON dbo.TbMatricula
    REFERENCING OLD TABLE AS Velhas NEW TABLE AS Novas
    FOR EACH STATEMENT
    EXECUTE FUNCTION dbo.TgGuardaResultadoMatricula('MitOpeCDM', 'MitOpeFCE', 'MitOpeFCH', 'MitMatPreMat', 'MitTROU', 'MitMT', 'MitOpeFCA');

-- Whether an enrolment row carries any result.
CREATE OR REPLACE FUNCTION dbo.FnMatriculaTemResultado(m dbo.TbMatricula)
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
SELECT num_nulls(m.Flg_Apr, m.Flg_Fec, m.Not_MF, m.Cod_Coe, m.Cod_CoeLic, m.Num_Fal, m.Num_FalCos, m.Not_MedLic,
                 m.Not_MPE, m.Not_MPO, m.Not_FE, m.Not_FO, m.Not_NovMPO, m.Not_NovMPE, m.Not_NovFE, m.Not_NovFO,
                 m.Not_ILP, m.Not_ASS, m.Not_ClassPart, m.Not_TermPaper, m.Not_CompAR, m.Not_LGP, m.Not_Did,
                 m.Not_MedTra, m.Not_MedPrv, m.Not_CCLSEsc, m.Not_CCLSOra, m.Flg_ExeMP, m.Flg_ExeF, m.Flg_PlnMP,
                 m.Flg_PlnF) < 31
$$;

-- An inserted row carrying a result: FnMatriculaTemResultado's condition written out on NEW's columns, since a
-- function of the whole row in a WHEN is prepared again at every statement (a fifth of an enrolment's time).
DROP TRIGGER IF EXISTS TgDonoGuardaResultadoInclusao ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaResultadoInclusao AFTER INSERT ON dbo.TbMatricula FOR EACH ROW
    WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE')
          AND num_nulls(NEW.Flg_Apr, NEW.Flg_Fec, NEW.Not_MF, NEW.Cod_Coe, NEW.Cod_CoeLic, NEW.Num_Fal, NEW.Num_FalCos,
                        NEW.Not_MedLic, NEW.Not_MPE, NEW.Not_MPO, NEW.Not_FE, NEW.Not_FO, NEW.Not_NovMPO,
                        NEW.Not_NovMPE, NEW.Not_NovFE, NEW.Not_NovFO, NEW.Not_ILP, NEW.Not_ASS, NEW.Not_ClassPart,
                        NEW.Not_TermPaper, NEW.Not_CompAR, NEW.Not_LGP, NEW.Not_Did, NEW.Not_MedTra, NEW.Not_MedPrv,
                        NEW.Not_CCLSEsc, NEW.Not_CCLSOra, NEW.Flg_ExeMP, NEW.Flg_ExeF, NEW.Flg_PlnMP, NEW.Flg_PlnF) < 31)
    EXECUTE FUNCTION dbo.TgCadastroPorDireito('MitOpeCDM', 'MitOpeFCE', 'MitOpeFCH', 'MitMatPreMat', 'MitTROU', 'MitMT', 'MitOpeFCA');

-- Deleting a row takes its results with it, and deleting a real enrolment its status: on the user's connection
-- the school history and the student screen delete rows, a history row without results for anyone, any other
-- for a user of the screens above or of the collective pre-enrolment.
CREATE OR REPLACE FUNCTION dbo.TgGuardaExclusaoMatricula()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM Velhas O WHERE coalesce(O.Via_HE, 'S') = 'N' OR FnMatriculaTemResultado(O)) THEN
        PERFORM ExigeDireitoDeCadastro(TG_ARGV);
    END IF;
    RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS TgDonoGuardaResultadoExclusao ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaResultadoExclusao AFTER DELETE ON dbo.TbMatricula
    REFERENCING OLD TABLE AS Velhas
    FOR EACH STATEMENT
    EXECUTE FUNCTION dbo.TgGuardaExclusaoMatricula('MitOpeCDM', 'MitOpeFCE', 'MitOpeFCH', 'MitMatPreMat', 'MitTROU', 'MitMT',
                                                   'MitOpeFCA', 'MitPreMatCol');

-- A course-line lesson's marks and release, by the course-line record's screen and a received transfer's import.
SELECT dbo.GuardaPorDireito('dbo.TbLicMatLV', 'MitOpeCPLV', 'MitMatPreMat', 'MitTROU');

-- The exam control's licence marks, averaged into the enrolment's licence mark, by the exam control's screen.
SELECT dbo.GuardaPorDireito('dbo.TbFCE', 'MitOpeFCE');
