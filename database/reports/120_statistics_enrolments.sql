-- Students per class of a period, counted as real students (ARE) and revenue students (ARC).
CREATE TABLE dbo.TbEMAMEN (
    Sgl_Uni     char(3)        NOT NULL,
    Num_Per     varchar(8)     NOT NULL,
    Cod_Cur     smallint       NOT NULL,
    Num_Niv     smallint       NOT NULL,
    Num_Tur     smallint       NOT NULL,
    Flg_Tno     char(1),
    Flg_DiaAul  varchar(7),
    Tot_ARE     integer,
    Tot_ARC     numeric(12,4),
    Hor_Ini     timestamp(0),
    Hor_Fim     timestamp(0),
    Cod_Pro     integer,
    CONSTRAINT PkTbEMAMEN PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_Tur)
);

-- Classes and students (ARE, ARC) per language of a period.
CREATE TABLE dbo.TbEMAMEG (
    Sgl_Uni     char(3)        NOT NULL,
    Num_Per     varchar(8)     NOT NULL,
    Cod_Idi     char(1)        NOT NULL,
    Tot_ARE     integer,
    Tot_ARC     numeric(12,4),
    Num_TotTur  integer,
    CONSTRAINT PkTbEMAMEG PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Idi)
);

-- Daily enrolments of new and old students per language. Rows may lack a day or a
-- language, so there is no key.
CREATE TABLE dbo.TbEDMA (
    Sgl_Uni  char(3),
    Num_Per  varchar(8),
    Dat_Mat  date,
    Cod_Idi  char(1),
    ARE_Nov  integer,
    ARE_Ant  integer,
    ARC_Nov  numeric(12,4),
    ARC_Ant  numeric(12,4)
);

-- New students per level of admission.
CREATE TABLE dbo.TbENNA (
    Sgl_Uni  char(3)        NOT NULL,
    Num_Per  varchar(8)     NOT NULL,
    Cod_Cur  smallint       NOT NULL,
    Num_Niv  smallint       NOT NULL,
    Cod_Idi  char(1),
    ARE_Nov  integer,
    ARC_Nov  numeric(12,4),
    CONSTRAINT PkTbENNA PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv)
);

-- Enrolments per year of birth and sex.
CREATE TABLE dbo.TbEMIS (
    Sgl_Uni  char(3)     NOT NULL,
    Num_Per  varchar(8)  NOT NULL,
    Ano_Nas  smallint    NOT NULL,
    Flg_Sxo  char(1)     NOT NULL,
    Num_Mat  integer,
    CONSTRAINT PkTbEMIS PRIMARY KEY (Sgl_Uni, Num_Per, Ano_Nas, Flg_Sxo)
);

-- Enrolments of old and new students per discount band and language. Rows may lack a
-- language, so there is no key.
CREATE TABLE dbo.TbEMD (
    Sgl_Uni     char(3),
    Num_Per     varchar(8),
    Fxa_Des     char(1),
    Cod_Idi     char(1),
    Num_MatAnt  integer,
    Num_MatNov  integer
);
