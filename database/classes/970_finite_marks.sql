-- No mark or average of an enrolment is NaN or infinite: NaN sorts above every number, so it passes every pass
-- mark and spreads through every average and statistic it enters. NOT VALID: rows written before stay as they
-- are; every new or changed row is checked, whoever writes it.
ALTER TABLE dbo.TbMatricula
    ADD CONSTRAINT CkTbMatricula_NotMPE CHECK (abs(Not_MPE) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotNovMPE CHECK (abs(Not_NovMPE) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotMPO CHECK (abs(Not_MPO) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotNovMPO CHECK (abs(Not_NovMPO) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotFE CHECK (abs(Not_FE) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotNovFE CHECK (abs(Not_NovFE) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotFO CHECK (abs(Not_FO) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotNovFO CHECK (abs(Not_NovFO) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotILP CHECK (abs(Not_ILP) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotASS CHECK (abs(Not_ASS) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotClassPart CHECK (abs(Not_ClassPart) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotTermPaper CHECK (abs(Not_TermPaper) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotCompAR CHECK (abs(Not_CompAR) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotLGP CHECK (abs(Not_LGP) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotDid CHECK (abs(Not_Did) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotMedTra CHECK (abs(Not_MedTra) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotMedPrv CHECK (abs(Not_MedPrv) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotMF CHECK (abs(Not_MF) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotMedLic CHECK (abs(Not_MedLic) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotCCLSEsc CHECK (abs(Not_CCLSEsc) < 'Infinity') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_NotCCLSOra CHECK (abs(Not_CCLSOra) < 'Infinity') NOT VALID;
