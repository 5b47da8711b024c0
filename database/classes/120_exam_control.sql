-- Homework of the exam control sheet: one row per student, lesson and kind
-- ("E" written exercise with a mark or concept, "L" listening practice delivered or not).
CREATE TABLE dbo.TbFCE (
    Num_Per     varchar(8)        NOT NULL,
    Cod_Cur     smallint          NOT NULL,
    Num_Niv     smallint          NOT NULL,
    Num_Tur     smallint          NOT NULL,
    Cod_Alu     integer           NOT NULL,
    Flg_TipLic  char(1)           NOT NULL,
    Num_Lic     smallint          NOT NULL,
    Not_Lic     double precision,
    Flg_Lic     char(1),
    CONSTRAINT PkTbFCE PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_TipLic, Num_Lic)
);
