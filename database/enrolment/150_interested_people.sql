-- List of people interested in a level ("I") or waiting for a vacancy ("E"),
-- keyed by period and the moment of entry (server clock, to the second).
-- Bound to the entry form by position.
CREATE TABLE dbo.TbLIEV (
    Num_Per     varchar(8)    NOT NULL,
    Dat         timestamp(0)  NOT NULL,
    Flg_LIEV    char(1),
    Nom_Alu     varchar(50)   NOT NULL,
    Tel_Email   varchar(35),
    End_Alu     varchar(40),
    Bai_Alu     varchar(20),
    Cid_Alu     varchar(20),
    UF_Alu      char(2),
    CEP_Alu     varchar(9),
    Cod_Cur     smallint,
    Num_Niv     smallint,
    Num_Tur     smallint,
    Flg_Tno     char(1),
    Flg_DiaAul  varchar(7),
    Pla_Pgto    smallint,
    Rst_Con     text,
    Dat_Con     date,
    Cod_Usu     integer,
    CONSTRAINT PkTbLIEV PRIMARY KEY (Num_Per, Dat)
);
