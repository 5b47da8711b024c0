-- Cheques received by the cash desk. A cheque is named by its bulletin and its
-- bank data; moving a returned cheque to another bulletin changes its key.
CREATE TABLE dbo.TbCheques (
    Sgl_Uni           char(3)        NOT NULL,
    Num_BCX           integer        NOT NULL,
    Num_Banco         varchar(4)     NOT NULL,
    Num_Agc           varchar(6)     NOT NULL,
    Num_Cnt           varchar(15)    NOT NULL,
    Num_Chq           varchar(15)    NOT NULL,
    Vlr_Chq           numeric(12,2),
    Flg_Sta           char(1),
    Flg_Tip           char(1),
    Dat_Dep           date,
    Cod_Alu           integer,
    Nom_Alu           varchar(50),
    Num_Lot           integer,
    -- The program never writes it; the row's creation time.
    Dat_Cri           timestamp(0)   DEFAULT LOCALTIMESTAMP(0),
    Dat_ChqPreEnvBco  date,
    Flg_IdentNORBA    char(1),
    CONSTRAINT PkTbCheques PRIMARY KEY (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq)
);
CREATE INDEX IxTbCheques_DatDep ON dbo.TbCheques (Dat_Dep);

-- Deposit batches of cheques; the value drops as cheques are taken back.
CREATE TABLE dbo.TbLoteDepChq (
    Num_Lot     integer        NOT NULL,
    Sgl_Uni     char(3),
    Num_BCX     integer,
    Vlr_Dep     numeric(12,2),
    Dat_Lot     date,
    Cod_Usu     integer,
    CONSTRAINT PkTbLoteDepChq PRIMARY KEY (Num_Lot)
);
