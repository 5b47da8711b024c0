-- Text describing the extra activities offered for a course.
CREATE TABLE dbo.TbAtvExtra (
    Cod_Cur     smallint  NOT NULL,
    Txt_AtvExt  text      NOT NULL,
    CONSTRAINT PkTbAtvExtra PRIMARY KEY (Cod_Cur)
);

-- Course-content topics shown to enquirers; the topics are fixed, only their
-- texts are edited. Bound to the register screen by position.
CREATE TABLE dbo.TbCtdCursos (
    Cod_Ctd  integer      NOT NULL,
    Dsc_Ctd  varchar(60),
    Txt_Ctd  text,
    CONSTRAINT PkTbCtdCursos PRIMARY KEY (Cod_Ctd)
);
