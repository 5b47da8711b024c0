-- Teachers of the branch. The register screen binds its controls to the columns
-- by position, so the column order below is part of the table's definition.
CREATE TABLE dbo.TbProfessor (
    Num_Rem         varchar(9),
    Cod_Pro         integer      NOT NULL,
    Nom_Cop         varchar(40)  NOT NULL,
    Nom_Hor         varchar(20)  NOT NULL,
    CTPS            varchar(5),
    Ser_CTPS        varchar(4),
    Flg_Sta         char(1)      NOT NULL,
    Sgl_UniMae      char(3),
    Flg_Sxo         char(1)      NOT NULL,
    Dat_Nas         date,
    End_Pro         varchar(50)  NOT NULL,
    Bai_Pro         varchar(20),
    Cid_Pro         varchar(20)  NOT NULL,
    Cod_UF          char(2)      NOT NULL,
    CEP             varchar(9)   NOT NULL,
    Tel             varchar(35),
    Dsc_MeiTrp      varchar(30),
    Dsc_Nat         varchar(25),
    Dsc_Nac         varchar(25),
    Est_Civ         varchar(30),
    Num_Fih         integer,
    Esc_Cop         varchar(10),
    Num_RegMEC      varchar(25),
    Not_TOEFL       double precision,
    Ano_TOEFL       double precision,
    Dat_IniLcnMtn   date,
    Dat_FimLcnMtn   date,
    Not_Lit         double precision,
    Not_Did         double precision,
    Not_Lng         double precision,
    Flg_Dsp         varchar(3),
    Med_QV2         double precision,
    Ano_MesClu      varchar(7),
    Num_RemQUIB     varchar(9),
    Sgl_UniMaeQUIB  char(3),
    Dsc_Obs         varchar(50),
    Dat_AdmAnu      date,
    Dsc_Fun         varchar(45),
    Dsc_Email       varchar(80),
    CONSTRAINT PkTbProfessor PRIMARY KEY (Cod_Pro)
);
CREATE INDEX IxTbProfessor_NomHor ON dbo.TbProfessor (Nom_Hor);
-- The employee number is unique per employee; teachers without one are allowed.
CREATE UNIQUE INDEX UqTbProfessor_NumRem ON dbo.TbProfessor (Num_Rem)
    WHERE btrim(Num_Rem) <> '';

-- Free shift slots of a teacher for regular classes, per period: each weekday
-- column holds the digits 0 to 7 of the free slots.
CREATE TABLE dbo.TbDspTurProf (
    Num_Per  varchar(8)  NOT NULL,
    Cod_Pro  integer     NOT NULL,
    Flg_Seg  varchar(8),
    Flg_Ter  varchar(8),
    Flg_Qua  varchar(8),
    Flg_Qui  varchar(8),
    Flg_Sex  varchar(8),
    Flg_Sab  varchar(8),
    CONSTRAINT PkTbDspTurProf PRIMARY KEY (Num_Per, Cod_Pro)
);

-- Languages a teacher teaches.
CREATE TABLE dbo.TbProfIdioma (
    Cod_Idi  char(1)  NOT NULL,
    Cod_Pro  integer  NOT NULL,
    CONSTRAINT PkTbProfIdioma PRIMARY KEY (Cod_Pro, Cod_Idi)
);

-- Diplomas of a teacher; codes come from the sequence "Cod_Dpl".
CREATE TABLE dbo.TbDiplomas (
    Dsc_Dpl  varchar(40) NOT NULL,
    Cod_Pro  integer     NOT NULL,
    Cod_Dpl  integer     NOT NULL,
    CONSTRAINT PkTbDiplomas PRIMARY KEY (Cod_Dpl)
);
CREATE INDEX IxTbDiplomas_CodPro ON dbo.TbDiplomas (Cod_Pro);

-- Stays and courses abroad of a teacher; codes come from the sequence "Cod_CurExt".
CREATE TABLE dbo.TbCurExtProf (
    Dsc_Pais    varchar(40)  NOT NULL,
    Dur         varchar(20)  NOT NULL,
    Ano         integer      NOT NULL,
    Dsc_Cet     varchar(40)  NOT NULL,
    Cod_CurExt  integer      NOT NULL,
    Cod_Pro     integer      NOT NULL,
    CONSTRAINT PkTbCurExtProf PRIMARY KEY (Cod_CurExt)
);
CREATE INDEX IxTbCurExtProf_CodPro ON dbo.TbCurExtProf (Cod_Pro);

-- Levels a teacher teaches, per period (course-line levels in its pseudo-period).
CREATE TABLE dbo.TbProfNiv (
    Num_Per  varchar(8)  NOT NULL,
    Cod_Cur  smallint    NOT NULL,
    Num_Niv  smallint    NOT NULL,
    Cod_Pro  integer     NOT NULL,
    CONSTRAINT PkTbProfNiv PRIMARY KEY (Cod_Pro, Num_Per, Cod_Cur, Num_Niv)
);
CREATE INDEX IxTbProfNiv_NumPer ON dbo.TbProfNiv (Num_Per);

-- Professional experience of a teacher; codes come from the sequence "Cod_ExpPro".
CREATE TABLE dbo.TbExpeProf (
    Nom_Emp     varchar(40)  NOT NULL,
    Dsc_Fun     varchar(30)  NOT NULL,
    Dat_Ini     date         NOT NULL,
    Dat_Fim     date,
    Cod_ExpPro  integer      NOT NULL,
    Cod_Pro     integer      NOT NULL,
    CONSTRAINT PkTbExpeProf PRIMARY KEY (Cod_ExpPro)
);
CREATE INDEX IxTbExpeProf_CodPro ON dbo.TbExpeProf (Cod_Pro);

-- Methodology courses of a teacher; codes come from the sequence "Cod_CurMet".
CREATE TABLE dbo.TbCurMetProf (
    Nom_Cur     varchar(40)  NOT NULL,
    Dsc_Niv     varchar(40)  NOT NULL,
    Dat_Cur     date         NOT NULL,
    Cod_CurMet  integer      NOT NULL,
    Cod_Pro     integer      NOT NULL,
    CONSTRAINT PkTbCurMetProf PRIMARY KEY (Cod_CurMet)
);
CREATE INDEX IxTbCurMetProf_CodPro ON dbo.TbCurMetProf (Cod_Pro);

-- Branches a teacher is interested in.
CREATE TABLE dbo.TbProfUni (
    Cod_Pro  integer  NOT NULL,
    Sgl_Uni  char(3)  NOT NULL,
    CONSTRAINT PkTbProfUni PRIMARY KEY (Cod_Pro, Sgl_Uni)
);

-- Admission and promotions of a teacher: the pay letter from each date on.
-- The latest date gives the teacher's current letter.
CREATE TABLE dbo.TbPromoProf (
    Dat_Prm  date        NOT NULL,
    Let      varchar(5)  NOT NULL,
    Cod_Pro  integer     NOT NULL,
    CONSTRAINT PkTbPromoProf PRIMARY KEY (Cod_Pro, Dat_Prm)
);

-- Evaluations of a teacher; codes come from the sequence "Cod_Avl".
CREATE TABLE dbo.TbAvalProf (
    Nom_Avl     varchar(30)  NOT NULL,
    Dat_Avl     date         NOT NULL,
    Dsc_Met     varchar(30)  NOT NULL,
    Dsc_CtrCla  varchar(30)  NOT NULL,
    Cod_CurAss  smallint     NOT NULL,
    Num_NivAss  smallint     NOT NULL,
    Cod_CurMax  smallint     NOT NULL,
    Num_NivMax  smallint     NOT NULL,
    Cod_Avl     integer      NOT NULL,
    Cod_Pro     integer      NOT NULL,
    CONSTRAINT PkTbAvalProf PRIMARY KEY (Cod_Avl)
);
CREATE INDEX IxTbAvalProf_CodPro ON dbo.TbAvalProf (Cod_Pro);

-- One-hour availability slots of a teacher for the course line;
-- weekday 1 is Monday and 7 is Sunday.
CREATE TABLE dbo.TbDspProfLV (
    Cod_Pro  integer   NOT NULL,
    iDiaSem  smallint  NOT NULL,
    dHorIni  time(0)   NOT NULL,
    dHorFim  time(0),
    CONSTRAINT PkTbDspProfLV PRIMARY KEY (Cod_Pro, iDiaSem, dHorIni)
);
