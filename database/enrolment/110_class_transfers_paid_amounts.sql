-- Moves of an enrolment to another class or level of the branch, one row per move.
CREATE TABLE dbo.TbFTT (
    Num_Per     varchar(8)    NOT NULL,
    Cod_Alu     integer       NOT NULL,
    Cod_CurOri  smallint      NOT NULL,
    Num_NivOri  smallint      NOT NULL,
    Num_TurOri  smallint      NOT NULL,
    Cod_CurDst  smallint      NOT NULL,
    Num_NivDst  smallint      NOT NULL,
    Num_TurDst  smallint      NOT NULL,
    Cod_Usu     integer,
    Dat_Cri     timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0)
);
CREATE INDEX IxTbFTT_NumPerCodAlu ON dbo.TbFTT (Num_Per, Cod_Alu);

-- Monthly fees a student has paid, accumulated per period (also what a student
-- received from another branch had already paid there).
CREATE TABLE dbo.TbValorAcuPago (
    Num_Per  varchar(8)     NOT NULL,
    Cod_Alu  integer        NOT NULL,
    Cod_Usu  integer,
    Vlr_Acu  numeric(12,2)  NOT NULL,
    CONSTRAINT PkTbValorAcuPago PRIMARY KEY (Num_Per, Cod_Alu)
);
