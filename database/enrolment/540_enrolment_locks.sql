-- Lock records of enrolments. A re-enrolled enrolment can be locked again, so
-- the lock time is part of the key.
CREATE TABLE dbo.TbFTM (
    Num_Per     varchar(8)     NOT NULL,
    Cod_Cur     smallint        NOT NULL,
    Num_Niv     smallint        NOT NULL,
    Num_Tur     smallint        NOT NULL,
    Cod_Alu     integer        NOT NULL,
    Dat_Tra     timestamp(0)   NOT NULL,
    Dat_UltAul  timestamp(0),
    Flg_Jtf     char(1),
    Dsc_Mot     varchar(80),
    Flg_Sld     char(1),
    Cod_Usu     integer,
    Dat_Cri     timestamp(0)   DEFAULT LOCALTIMESTAMP(0),
    CONSTRAINT PkTbFTM PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra)
);
