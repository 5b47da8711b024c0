-- Transfers of enrolments to another unit. A re-enrolled enrolment can be
-- transferred again, so the transfer time is part of the key. A franchise
-- destination is stored as "FRQ - " followed by a name of up to 20 characters.
CREATE TABLE dbo.TbTROU (
    Num_Per     varchar(8)     NOT NULL,
    Cod_Cur     smallint        NOT NULL,
    Num_Niv     smallint        NOT NULL,
    Num_Tur     smallint        NOT NULL,
    Cod_Alu     integer        NOT NULL,
    Dat_Trf     timestamp(0)   NOT NULL,
    Sgl_UniDst  varchar(26),
    Cod_Usu     integer,
    Num_PerDst  varchar(8),
    CONSTRAINT PkTbTROU PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Trf)
);
