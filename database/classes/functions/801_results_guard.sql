-- An enrolment's marks, absences, exam conditions and result are what its certificate, its next level and the
-- statistics go by. They are entered on the user's connection by the screens that keep them: the grade sheet,
-- the exam control, the class diary, and the school history with the enrolment of a received transfer (the
-- screens that open it). A program user holding none of their rights changes none of them, nor writes them into a
-- row he inserts; the server's own functions (run as the owner) and the build pass.
DROP TRIGGER IF EXISTS TgDonoGuardaResultado ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaResultado AFTER UPDATE ON dbo.TbMatricula FOR EACH ROW
    WHEN ((OLD.Flg_Apr, OLD.Flg_Fec, OLD.Not_MF, OLD.Cod_Coe, OLD.Cod_CoeLic, OLD.Num_Fal,
          OLD.Num_FalCos, OLD.Not_MedLic, OLD.Not_MPE, OLD.Not_MPO, OLD.Not_FE, OLD.Not_FO,
          OLD.Not_NovMPO, OLD.Not_NovMPE, OLD.Not_NovFE, OLD.Not_NovFO, OLD.Not_ILP, OLD.Not_ASS,
          OLD.Not_ClassPart, OLD.Not_TermPaper, OLD.Not_CompAR, OLD.Not_LGP, OLD.Not_Did,
          OLD.Not_MedTra, OLD.Not_MedPrv, OLD.Not_CCLSEsc, OLD.Not_CCLSOra, OLD.Flg_ExeMP,
          OLD.Flg_ExeF, OLD.Flg_PlnMP, OLD.Flg_PlnF)
          IS DISTINCT FROM
          (NEW.Flg_Apr, NEW.Flg_Fec, NEW.Not_MF, NEW.Cod_Coe, NEW.Cod_CoeLic, NEW.Num_Fal,
          NEW.Num_FalCos, NEW.Not_MedLic, NEW.Not_MPE, NEW.Not_MPO, NEW.Not_FE, NEW.Not_FO,
          NEW.Not_NovMPO, NEW.Not_NovMPE, NEW.Not_NovFE, NEW.Not_NovFO, NEW.Not_ILP, NEW.Not_ASS,
          NEW.Not_ClassPart, NEW.Not_TermPaper, NEW.Not_CompAR, NEW.Not_LGP, NEW.Not_Did,
          NEW.Not_MedTra, NEW.Not_MedPrv, NEW.Not_CCLSEsc, NEW.Not_CCLSOra, NEW.Flg_ExeMP,
          NEW.Flg_ExeF, NEW.Flg_PlnMP, NEW.Flg_PlnF))
    EXECUTE FUNCTION dbo.TgCadastroPorDireito('MitOpeCDM', 'MitOpeFCE', 'MitOpeFCH', 'MitMatPreMat', 'MitTROU', 'MitMT', 'MitOpeFCA');

DROP TRIGGER IF EXISTS TgDonoGuardaResultadoInclusao ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaResultadoInclusao AFTER INSERT ON dbo.TbMatricula FOR EACH ROW
    WHEN (NOT num_nulls(NEW.Flg_Apr, NEW.Flg_Fec, NEW.Not_MF, NEW.Cod_Coe, NEW.Cod_CoeLic, NEW.Num_Fal,
          NEW.Num_FalCos, NEW.Not_MedLic, NEW.Not_MPE, NEW.Not_MPO, NEW.Not_FE, NEW.Not_FO,
          NEW.Not_NovMPO, NEW.Not_NovMPE, NEW.Not_NovFE, NEW.Not_NovFO, NEW.Not_ILP, NEW.Not_ASS,
          NEW.Not_ClassPart, NEW.Not_TermPaper, NEW.Not_CompAR, NEW.Not_LGP, NEW.Not_Did,
          NEW.Not_MedTra, NEW.Not_MedPrv, NEW.Not_CCLSEsc, NEW.Not_CCLSOra, NEW.Flg_ExeMP,
          NEW.Flg_ExeF, NEW.Flg_PlnMP, NEW.Flg_PlnF) = 31)
    EXECUTE FUNCTION dbo.TgCadastroPorDireito('MitOpeCDM', 'MitOpeFCE', 'MitOpeFCH', 'MitMatPreMat', 'MitTROU', 'MitMT', 'MitOpeFCA');

-- A course-line lesson's marks and release, by the course-line record's screen and a received transfer's import.
SELECT dbo.GuardaPorDireito('dbo.TbLicMatLV', 'MitOpeCPLV', 'MitMatPreMat', 'MitTROU');

-- The exam control's licence marks, averaged into the enrolment's licence mark, by the exam control's screen.
SELECT dbo.GuardaPorDireito('dbo.TbFCE', 'MitOpeFCE');
