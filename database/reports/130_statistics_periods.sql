-- Origin of the re-enrolments of a period per language: from the previous period or older ones.
CREATE TABLE dbo.TbEOR (
    Sgl_Uni     char(3)     NOT NULL,
    Num_Per     varchar(8)  NOT NULL,
    Cod_Idi     char(1)     NOT NULL,
    Num_RmtAnt  integer,
    Num_RmtOut  integer,
    CONSTRAINT PkTbEOR PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Idi)
);

-- Enrolments up to day 10 of the second month and those who sat all exams, per language.
CREATE TABLE dbo.TbECMP (
    Sgl_Uni          char(3)     NOT NULL,
    Num_Per          varchar(8)  NOT NULL,
    Cod_Idi          char(1)     NOT NULL,
    Num_TotMatDia10  integer,
    Num_MatPrv       integer,
    CONSTRAINT PkTbECMP PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Idi)
);

-- Average number of periods studied per age band at first enrolment, with its own refresh stamp.
CREATE TABLE dbo.TbEPP (
    Sgl_Uni      char(3)       NOT NULL,
    Med_PerFxa1  numeric(9,2),
    Med_PerFxa2  numeric(9,2),
    Med_PerFxa3  numeric(9,2),
    Med_PerFxa4  numeric(9,2),
    Dat_UltAtz   timestamp(0),
    CONSTRAINT PkTbEPP PRIMARY KEY (Sgl_Uni)
);

-- Information-service contacts per level of interest.
CREATE TABLE dbo.TbEAI (
    Sgl_Uni  char(3)     NOT NULL,
    Num_Per  varchar(8)  NOT NULL,
    Cod_Cur  smallint    NOT NULL,
    Num_Niv  smallint    NOT NULL,
    Tot_Atd  integer,
    CONSTRAINT PkTbEAI PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv)
);

-- Course-line enrolments (ARE, ARC) per language, activity flag and enrolment date.
CREATE TABLE dbo.TbEMLV (
    Sgl_Uni  char(3),
    Num_Per  varchar(8),
    Cod_Idi  char(1),
    Flg_Atv  char(1),
    Dat_Mat  date,
    Tot_ARE  integer,
    Tot_ARC  numeric(12,4)
);
