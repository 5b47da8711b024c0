-- Debits ("D") and credits ("C") put to a student for an enrolled level of a
-- period. Entries are never changed; the key includes the server's date and
-- time of the entry to the second.
CREATE TABLE dbo.TbDebCrePer (
    Num_Per     varchar(8)     NOT NULL,
    Cod_Alu     integer        NOT NULL,
    Cod_Cur     smallint       NOT NULL,
    Num_Niv     smallint       NOT NULL,
    Dat_DebCre  timestamp(0)   NOT NULL,
    Vlr_DebCre  numeric(12,2)  NOT NULL,
    Flg_DebCre  char(1)        NOT NULL,
    Dsc_Jus     varchar(50)    NOT NULL,
    Cod_Usu     integer        NOT NULL,
    Dat_Cri     timestamp(0)   NOT NULL DEFAULT LOCALTIMESTAMP(0),
    CONSTRAINT PkTbDebCrePer PRIMARY KEY (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre)
);

-- Accumulated debit/credit balance of a student per period and level, as a
-- percentage of the level's integral value; a zero balance has no row.
CREATE TABLE dbo.TbSaldoDebCre (
    Num_Per        varchar(8)      NOT NULL,
    Cod_Alu        integer         NOT NULL,
    Cod_Cur        smallint        NOT NULL,
    Num_Niv        smallint        NOT NULL,
    Flg_DebCre     char(1)         NOT NULL,
    Per_DebCreAcu  numeric(20,10)  NOT NULL,
    CONSTRAINT PkTbSaldoDebCre PRIMARY KEY (Num_Per, Cod_Alu, Cod_Cur, Num_Niv)
);
CREATE INDEX IxTbSaldoDebCre_CodAlu ON dbo.TbSaldoDebCre (Cod_Alu);

-- Exempted instalments of an enrolment, with the justification and who decided.
CREATE TABLE dbo.TbIsePar (
    Num_Per   varchar(8)   NOT NULL,
    Cod_Alu   integer      NOT NULL,
    Cod_Cur   smallint     NOT NULL,
    Num_Niv   smallint     NOT NULL,
    Num_Tur   smallint     NOT NULL,
    Pla_Pgto  smallint     NOT NULL,
    Num_Par   smallint     NOT NULL,
    Dsc_Jus   varchar(50)  NOT NULL,
    Dat_Ise   date,
    Cod_Usu   integer ,
    CONSTRAINT PkTbIsePar PRIMARY KEY (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par)
);
