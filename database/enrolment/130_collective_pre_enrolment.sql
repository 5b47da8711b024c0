-- Destination class given to each student of an origin class by the collective
-- pre-enrolment.
CREATE TABLE dbo.TbPMC (
    Num_Per     varchar(8)  NOT NULL,
    Cod_Cur     smallint    NOT NULL,
    Num_Niv     smallint    NOT NULL,
    Num_Tur     smallint    NOT NULL,
    Cod_Alu     integer     NOT NULL,
    Num_PerNov  varchar(8)  NOT NULL,
    Cod_CurNov  smallint    NOT NULL,
    Num_NivNov  smallint    NOT NULL,
    Num_TurNov  smallint    NOT NULL,
    CONSTRAINT PkTbPMC PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu)
);
