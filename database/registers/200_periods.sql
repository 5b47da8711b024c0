-- School periods, stored as year, "/" and term number (1 to 8); the course
-- line uses the pseudo-period "9999/9". The late-payment terms of a period
-- (fine, interest and the days per interest step) live here too.
CREATE TABLE dbo.TbPeriodos (
    Num_Per     varchar(8)    NOT NULL,
    Dat_PriAul  date          NOT NULL,
    Dat_UltAul  date          NOT NULL,
    Per_Mul     numeric(9,4),
    Flg_Fxo     char(1),
    Per_JurMor  numeric(9,4),
    Tip_JurMor  char(1),
    Num_DiaAtr  smallint,
    CONSTRAINT PkTbPeriodos PRIMARY KEY (Num_Per)
);

-- Days without class of a period (weekends are not entered).
CREATE TABLE dbo.TbDatSemAula (
    Num_Per     varchar(8)  NOT NULL,
    Dat_SemAul  date        NOT NULL,
    CONSTRAINT PkTbDatSemAula PRIMARY KEY (Num_Per, Dat_SemAul)
);
