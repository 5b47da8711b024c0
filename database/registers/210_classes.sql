-- Classes of a period. The register binds its controls by position, so the
-- column order is part of the definition. Class days are the digits 1 (Sunday)
-- to 7 (Saturday); Num_VagDsp is kept by the enrolment rules, not by the register.
-- Num_Sal stays nullable: the course-line classes of the pseudo-period have no room.
CREATE TABLE dbo.TbTurmas (
    Num_Per        varchar(8)     NOT NULL,
    Cod_Cur        smallint       NOT NULL,
    Num_Niv        smallint       NOT NULL,
    Num_Tur        smallint       NOT NULL,
    Cod_Pro        integer,
    Num_Sal        integer,
    Num_MaxVag     integer,
    Hor_Ini        time(0),
    Hor_Fim        time(0),
    Flg_DiaAul     varchar(7)     NOT NULL,
    Dat_PriAul     date,
    Dat_UltAul     date,
    Dat_Can        date,
    Sal_MesInt     numeric(12,2),
    Sal_PriAul     numeric(12,2),
    Num_VagDsp     integer,
    Cod_EspHor     integer,
    Cod_DiaAul     integer,
    Qtd_AulPvtPer  integer,
    Let_MedPro     varchar(5),
    Flg_PgtPro     char(1),
    Num_Itv        integer,
    Dat_IniLic     time(0),
    Dat_FimLic     time(0),
    Dsc_Obs        varchar(50),
    Sgl_Uni        char(3),
    Cod_UF         char(2),
    CONSTRAINT PkTbTurmas PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur)
);

-- Extra lessons of extra-activity classes, each with its own date and teacher;
-- Flg_Pgt "S" once the teacher has confirmed the lesson for payment.
CREATE TABLE dbo.TbAulaExtra (
    Num_Per  varchar(8)  NOT NULL,
    Cod_Cur  smallint    NOT NULL,
    Num_Niv  smallint    NOT NULL,
    Num_Tur  smallint    NOT NULL,
    Dat_Aul  date        NOT NULL,
    Cod_Pro  integer     NOT NULL,
    Flg_Pgt  char(1),
    CONSTRAINT PkTbAulaExtra PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro)
);
