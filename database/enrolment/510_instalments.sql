-- One row per instalment of an enrolment (the financial record). Rows are
-- generated on the server when the enrolment is written; an instalment is open
-- while Cod_Bxa is null. The bank-collection program marks the instalments it
-- sends (CodSeqRem, NNumBco, DigNNumBco, NNumDoc) and settles them (CodSeqRet).
CREATE TABLE dbo.TbFF (
    Num_Per     varchar(8)     NOT NULL,
    Cod_Alu     integer        NOT NULL,
    Cod_Cur     smallint       NOT NULL,
    Num_Niv     smallint       NOT NULL,
    Num_Tur     smallint       NOT NULL,
    Pla_Pgto    smallint       NOT NULL,
    Num_Par     smallint       NOT NULL,
    Dat_Ven     timestamp(0),
    Vlr_Par     numeric(12,2),
    Per_Des     numeric(9,4),
    Vlr_Mul     numeric(12,2),
    Flg_Mul     char(1),
    VlrTarCob   numeric(12,2),
    Flg_TarCob  char(1),
    Vlr_DebCre  numeric(12,2),
    Flg_DebCre  char(1),
    Cod_Bxa     smallint,
    Vlr_Pgt     numeric(12,2),
    Dat_Pgt     date,
    Dat_HorPgt  timestamp(0),
    Num_BCX     integer,
    Cod_Usu     integer ,
    Dat_Dvl     date,
    Cod_UsuDvl  integer ,
    Dsc_MotDvl  varchar(50),
    Num_Alt     integer,
    Sgl_Uni     char(3),
    Flg_DesCPB  char(1),
    -- The generating procedure does not write it; the enrolment date falls back on it.
    Dat_Cri     timestamp(0)   DEFAULT LOCALTIMESTAMP(0),
    CodSeqRem   integer,
    NNumBco     varchar(11),
    DigNNumBco  char(1),
    NNumDoc     varchar(10),
    CodSeqRet   integer,
    CONSTRAINT PkTbFF PRIMARY KEY (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par)
);
