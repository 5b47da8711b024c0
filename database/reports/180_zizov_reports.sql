-- Enrolments under company authorisations with their attendance, marks and status,
-- per branch and period; Flg_Pgt "S" paid by the company, "A" by the student.
CREATE TABLE dbo.TbRelZIZOV (
    Sgl_Uni  char(3)           NOT NULL,
    Num_Per  varchar(8)        NOT NULL,
    Cod_Cur  smallint          NOT NULL,
    Num_Niv  smallint          NOT NULL,
    Num_Tur  smallint          NOT NULL,
    Cod_Alu  integer           NOT NULL,
    Nom_Alu  varchar(50),
    Num_Fal  smallint,
    Not_MPE  double precision,
    Not_MPO  double precision,
    Not_FE   double precision,
    Not_FO   double precision,
    Not_MF   double precision,
    Flg_Apr  char(1),
    Dat_Mat  date,
    Flg_Pgt  char(1),
    CONSTRAINT PkTbRelZIZOV PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu)
);

-- Lessons given to the classes of company-authorised enrolments.
CREATE TABLE dbo.TbRelZIZOVAulasDadas (
    Sgl_Uni  char(3)       NOT NULL,
    Num_Per  varchar(8)    NOT NULL,
    Cod_Cur  smallint      NOT NULL,
    Num_Niv  smallint      NOT NULL,
    Num_Tur  smallint      NOT NULL,
    Dat_Aul  timestamp(0)  NOT NULL,
    CONSTRAINT PkTbRelZIZOVAulasDadas PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul)
);

-- Absences of company-authorised students by lesson date.
CREATE TABLE dbo.TbRelZIZOVFaltaAlu (
    Sgl_Uni  char(3)       NOT NULL,
    Num_Per  varchar(8)    NOT NULL,
    Cod_Cur  smallint      NOT NULL,
    Num_Niv  smallint      NOT NULL,
    Num_Tur  smallint      NOT NULL,
    Cod_Alu  integer       NOT NULL,
    Dat_Aul  timestamp(0)  NOT NULL,
    CONSTRAINT PkTbRelZIZOVFaltaAlu PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Aul)
);

-- Revenue of company-authorised enrolments per period and language for the yearly balance.
CREATE TABLE dbo.TbRelZIZOVBalanco (
    Sgl_Uni     char(3)        NOT NULL,
    Num_Per     varchar(8)     NOT NULL,
    Cod_Idi     char(1)        NOT NULL,
    Vlr_Tot     numeric(12,2),
    Dat_UltAtz  timestamp(0),
    CONSTRAINT PkTbRelZIZOVBalanco PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Idi)
);
