-- Bank return files processed: CodSeqRet is the bank's notice number plus the counter
-- value CodSeqRetAux used, Num_BCX the cash book that received the liquidations.
CREATE TABLE dbo.TbRetBco (
    CodSeqRet     integer       NOT NULL,
    CodSeqRetAux  integer,
    CodEmpBco     varchar(20),
    DatRet        date,
    Sgl_Uni       char(3),
    Num_BCX       integer,
    Dat_Cri       timestamp(0)  DEFAULT LOCALTIMESTAMP(0),
    CONSTRAINT PkTbRetBco PRIMARY KEY (CodSeqRet)
);

-- Liquidations of a return that found no instalment (CodErroRet 1) or whose paid amount
-- differs from what was due (CodErroRet 2). A liquidation without instalment may carry
-- no usable title key, so there is no key.
CREATE TABLE dbo.TbRetBcoErro (
    CodSeqRet    integer,
    CodErroRet   smallint,
    NNumDoc      varchar(10),
    Num_Per      varchar(8),
    Cod_Alu      integer,
    Cod_Cur      smallint,
    Num_Niv      smallint,
    Num_Tur      smallint,
    Pla_Pgto     smallint,
    Num_Par      smallint,
    Dat_Venc     date,
    DatPagto     date,
    Vlr_Pago     numeric(12,2),
    Vlr_Titulo   numeric(12,2),
    Vlr_Multa    numeric(12,2),
    Dat_Cri      timestamp(0)  DEFAULT LOCALTIMESTAMP(0),
    Vlr_Dif      numeric(12,2),
    BcoCobrador  varchar(9)
);

-- The one row of collection counters; CodSeqRetAux is raised by each processed return.
CREATE TABLE dbo.TbSequencias (
    CodSeqRetAux  integer
);
