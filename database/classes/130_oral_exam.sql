-- Oral-exam minutes of a class, one per minutes type and exam date, with the examiner.
CREATE TABLE dbo.TbPrvOral (
    Num_Per     varchar(8)   NOT NULL,
    Cod_Cur     smallint     NOT NULL,
    Num_Niv     smallint     NOT NULL,
    Num_Tur     smallint     NOT NULL,
    Flg_TipPrv  char(1)      NOT NULL,
    Dat_Prv     date         NOT NULL,
    Nom_Exa     varchar(40),
    CONSTRAINT PkTbPrvOral PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_TipPrv, Dat_Prv)
);

-- Each student's reading mark and final average in one oral-exam minutes.
CREATE TABLE dbo.TbAtaPrvOral (
    Num_Per     varchar(8)        NOT NULL,
    Cod_Cur     smallint          NOT NULL,
    Num_Niv     smallint          NOT NULL,
    Num_Tur     smallint          NOT NULL,
    Flg_TipPrv  char(1)           NOT NULL,
    Dat_Prv     date              NOT NULL,
    Cod_Alu     integer           NOT NULL,
    Not_Lei     double precision,
    Not_Med     double precision,
    CONSTRAINT PkTbAtaPrvOral PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_TipPrv, Dat_Prv, Cod_Alu)
);

-- Each student's mark per question (numbered from 1) in one oral-exam minutes.
CREATE TABLE dbo.TbNotPegPO (
    Num_Per     varchar(8)        NOT NULL,
    Cod_Cur     smallint          NOT NULL,
    Num_Niv     smallint          NOT NULL,
    Num_Tur     smallint          NOT NULL,
    Flg_TipPrv  char(1)           NOT NULL,
    Dat_Prv     date              NOT NULL,
    Cod_Alu     integer           NOT NULL,
    Num_Peg     smallint          NOT NULL,
    Not_Peg     double precision,
    CONSTRAINT PkTbNotPegPO PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_TipPrv, Dat_Prv, Cod_Alu, Num_Peg)
);
