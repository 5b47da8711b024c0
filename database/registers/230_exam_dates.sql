-- First-call exam dates per period, exam type and combination of class days.
CREATE TABLE dbo.TbDatPrv1C (
    Num_Per     varchar(8)  NOT NULL,
    Tip_Prv     varchar(5)  NOT NULL,
    Flg_DiaAul  varchar(7)  NOT NULL,
    Dat_Prv     date        NOT NULL,
    CONSTRAINT PkTbDatPrv1C PRIMARY KEY (Num_Per, Tip_Prv, Flg_DiaAul)
);

-- A class's own first-call exam date, overriding the date of its class days.
CREATE TABLE dbo.TbExcDatPrv (
    Num_Per     varchar(8)  NOT NULL,
    Tip_Prv     varchar(5)  NOT NULL,
    Flg_DiaAul  varchar(7)  NOT NULL,
    Cod_Cur     smallint    NOT NULL,
    Num_Niv     smallint    NOT NULL,
    Num_Tur     smallint    NOT NULL,
    Nov_DatPrv  date        NOT NULL,
    CONSTRAINT PkTbExcDatPrv PRIMARY KEY (Num_Per, Tip_Prv, Flg_DiaAul, Cod_Cur, Num_Niv, Num_Tur)
);

-- Second-call ("MPE", "MPO", "FE", "FO") and new-chance ("NMPE", "NMPO", "NFE",
-- "NFO") exam dates: one per period and exam type.
CREATE TABLE dbo.TbDatPrv2C (
    Num_Per  varchar(8)  NOT NULL,
    Tip_Prv  varchar(5)  NOT NULL,
    Dat_Prv  date        NOT NULL,
    CONSTRAINT PkTbDatPrv2C PRIMARY KEY (Num_Per, Tip_Prv)
);
