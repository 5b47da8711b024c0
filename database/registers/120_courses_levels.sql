-- Languages of the courses ("I" English, "E" Spanish, "P" Portuguese).
CREATE TABLE dbo.TbIdiomas (
    Cod_Idi  char(1)      NOT NULL,
    Dsc_Idi  varchar(30)  NOT NULL,
    CONSTRAINT PkTbIdiomas PRIMARY KEY (Cod_Idi)
);

-- Grade-average schemes: the formula is evaluated by the server with the
-- names MPE, MPO, FE, FO and MEDTRA as parameters.
CREATE TABLE dbo.TbCDM (
    Cod_CDM  integer       NOT NULL,
    Dsc_CDM  varchar(255),
    CONSTRAINT PkTbCDM PRIMARY KEY (Cod_CDM)
);

-- Courses taught by the branch. Type "R" regular, "V" revision, "E" extra
-- activity, "F" course line. Bound to the register screen by position.
CREATE TABLE dbo.TbCursos (
    Cod_Cur     smallint      NOT NULL,
    Cod_Idi     char(1)       NOT NULL,
    Sgl_Cur     varchar(20)   NOT NULL,
    Dsc_Cur     varchar(80)   NOT NULL,
    Flg_Sit     char(1)       NOT NULL,
    Tip_Cur     char(1)       NOT NULL,
    Ord_SeqCur  numeric(9,4),
    CONSTRAINT PkTbCursos PRIMARY KEY (Cod_Cur)
);
-- The acronym is the register's search key.
CREATE UNIQUE INDEX UqTbCursos_SglCur ON dbo.TbCursos (Sgl_Cur);

-- Levels of a course. Bound to the register screen by position.
CREATE TABLE dbo.TbNiveis (
    Cod_Cur     smallint          NOT NULL,
    Num_Niv     smallint          NOT NULL,
    Cod_CDM     integer,
    Ord_Seq     numeric(9,4)      NOT NULL,
    Sgl_Liv     varchar(80)       NOT NULL,
    Flg_Sit     char(1)           NOT NULL,
    Sgl_Niv     varchar(20)       NOT NULL,
    Flg_Uni     char(1),
    Tip_PrvMP   varchar(60),
    Tip_PrvFP   varchar(60),
    Num_PrvPer  integer,
    Not_Apr     double precision,
    Dur_Aul     integer,
    Dsc_Obs     varchar(50),
    iQtdLicLV   smallint,
    CONSTRAINT PkTbNiveis PRIMARY KEY (Cod_Cur, Num_Niv)
);
CREATE INDEX IxTbNiveis_OrdSeq ON dbo.TbNiveis (Ord_Seq);
CREATE INDEX IxTbNiveis_SglNiv ON dbo.TbNiveis (Sgl_Niv);

-- Certificate templates per course: promotion ("P") or conclusion ("C").
CREATE TABLE dbo.TbDipCurso (
    Cod_Cur     smallint      NOT NULL,
    Tip_Dip     char(1)       NOT NULL,
    Dsc_ImgBor  varchar(255),
    Dsc_TitDip  varchar(255),
    Dsc_Txt001  text,
    Dsc_TxtCur  text,
    Dsc_TxtNiv  text,
    Dsc_TxtPer  text,
    Dsc_TxtMed  text,
    Dsc_Txt002  text,
    Dsc_TxtDir  text,
    CONSTRAINT PkTbDipCurso PRIMARY KEY (Cod_Cur, Tip_Dip)
);
