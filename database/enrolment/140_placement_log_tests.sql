-- One row per level placement confirmed in the information service; the moment
-- of creation is filled by the database.
CREATE TABLE dbo.TbLogAtd (
    Sgl_Uni  char(3)       NOT NULL,
    Num_Per  varchar(8)    NOT NULL,
    Cod_Cur  smallint,
    Num_Niv  smallint,
    Cod_Usu  integer,
    Nom_Int  varchar(50),
    Dat_Cri  timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0)
);
CREATE INDEX IxTbLogAtd_SglUniNumPer ON dbo.TbLogAtd (Sgl_Uni, Num_Per);

-- Candidates of the classification test, keyed by period and the moment the row
-- was entered (server clock, to the second).
CREATE TABLE dbo.TbCCT (
    Num_Per     varchar(8)    NOT NULL,
    Dat         timestamp(0)  NOT NULL,
    Dat_Tst     date,
    Hor_Tst     time(0),
    Nom_Alu     varchar(50),
    Cod_Cur     smallint,
    Num_Niv     smallint,
    Tel_Email   varchar(25),
    Flg_Fez     char(1),
    Dat_Ent     date,
    Nom_ProSec  varchar(50),
    Tip_Tst     varchar(25),
    Not_Tst     double precision,
    CONSTRAINT PkTbCCT PRIMARY KEY (Num_Per, Dat)
);
