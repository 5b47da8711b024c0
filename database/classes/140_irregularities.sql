-- Irregularities noticed in a class (teacher's report) with the providences suggested
-- by the director and taken by the secretary; Cod_RIT comes from the sequence "Cod_Rit".
CREATE TABLE dbo.TbRit (
    Num_Per     varchar(8)    NOT NULL,
    Cod_Cur     smallint      NOT NULL,
    Num_Niv     smallint      NOT NULL,
    Num_Tur     smallint      NOT NULL,
    Cod_Alu     integer       NOT NULL,
    Dat_Irg     date          NOT NULL,
    Cod_RIT     integer       NOT NULL,
    Dsc_Irg     varchar(130)  NOT NULL,
    Dsc_PrvSug  varchar(40),
    Dat_PrvSug  timestamp(0),
    Dsc_Prv     varchar(40),
    Dat_Prv     timestamp(0),
    Num_LicAtr  varchar(30),
    CONSTRAINT PkTbRit PRIMARY KEY (Cod_RIT)
);
CREATE INDEX IxTbRit_Chave ON dbo.TbRit (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Irg, Cod_RIT);
