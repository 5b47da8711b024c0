-- Batches of instalments sent to the bank for collection; CodSeqRem comes from the
-- collection sequence "CodSeqRem", QtdTitAct counts the titles the bank accepted.
CREATE TABLE dbo.TbRemBco (
    CodSeqRem  integer       NOT NULL,
    DatRem     date,
    Cod_Usu    integer,
    Dat_Cri    timestamp(0)  DEFAULT LOCALTIMESTAMP(0),
    QtdTitAct  smallint      DEFAULT 0,
    CONSTRAINT PkTbRemBco PRIMARY KEY (CodSeqRem)
);
