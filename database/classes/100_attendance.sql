-- Lesson days given to a class; a day with one lesson is stored at 00:00,
-- days with two or three lessons at 08:00, 14:00 and 16:00.
CREATE TABLE dbo.TbAulasDadas (
    Num_Per  varchar(8)    NOT NULL,
    Cod_Cur  smallint      NOT NULL,
    Num_Niv  smallint      NOT NULL,
    Num_Tur  smallint      NOT NULL,
    Dat_Aul  timestamp(0)  NOT NULL,
    CONSTRAINT PkTbAulasDadas PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul)
);

-- One row per student and missed lesson; Dat_Aul carries the time of that lesson.
CREATE TABLE dbo.TbFaltaAlu (
    Num_Per  varchar(8)    NOT NULL,
    Cod_Cur  smallint      NOT NULL,
    Num_Niv  smallint      NOT NULL,
    Num_Tur  smallint      NOT NULL,
    Cod_Alu  integer       NOT NULL,
    Dat_Aul  timestamp(0)  NOT NULL,
    CONSTRAINT PkTbFaltaAlu PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Aul)
);
