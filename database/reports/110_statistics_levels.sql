-- Locks at the start of a period per level and discount band (up to day 10 of the second month).
CREATE TABLE dbo.TbETIP (
    Sgl_Uni          char(3)     NOT NULL,
    Num_Per          varchar(8)  NOT NULL,
    Cod_Cur          smallint    NOT NULL,
    Num_Niv          smallint    NOT NULL,
    Fxa_Des          char(1)     NOT NULL,
    Num_MaxMatDia10  integer,
    Num_MTDia10      integer,
    CONSTRAINT PkTbETIP PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Fxa_Des)
);

-- Drop-outs per level and discount band at the end of the second, third and fourth months.
CREATE TABLE dbo.TbEDN (
    Sgl_Uni          char(3)     NOT NULL,
    Num_Per          varchar(8)  NOT NULL,
    Cod_Cur          smallint    NOT NULL,
    Num_Niv          smallint    NOT NULL,
    Fxa_Des          char(1)     NOT NULL,
    Num_MaxMat       integer,
    Num_LiqMatDia10  integer,
    Num_MTFim2Mes    integer,
    Num_MTFim3Mes    integer,
    Num_MTFim4Mes    integer,
    Num_TotMat2Mes   integer,
    Num_TotMat3Mes   integer,
    Num_TotMat4Mes   integer,
    Num_PgrUltPar    integer,
    CONSTRAINT PkTbEDN PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Fxa_Des)
);

-- Re-enrolment per level: results of the period as a previous period and re-enrolments into it.
CREATE TABLE dbo.TbERN (
    Sgl_Uni            char(3)     NOT NULL,
    Num_Per            varchar(8)  NOT NULL,
    Cod_Cur            smallint    NOT NULL,
    Num_Niv            smallint    NOT NULL,
    Num_AprPerAnt      integer,
    Num_ReprPerAnt     integer,
    Num_TotPrvPerAnt   integer,
    Num_AprProxPer     integer,
    Num_ReprProxPer    integer,
    Num_TotMatProxPer  integer,
    CONSTRAINT PkTbERN PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv)
);

-- Levels a branch leaves out of the re-enrolment statistic.
CREATE TABLE dbo.TbNivDelERN (
    Sgl_Uni  char(3)     NOT NULL,
    Cod_Cur  smallint    NOT NULL,
    Num_Niv  smallint    NOT NULL,
    CONSTRAINT PkTbNivDelERN PRIMARY KEY (Sgl_Uni, Cod_Cur, Num_Niv)
);

-- Exam results per level: who sat each exam, all exams, passed and failed.
CREATE TABLE dbo.TbEAN1 (
    Sgl_Uni     char(3)     NOT NULL,
    Num_Per     varchar(8)  NOT NULL,
    Cod_Cur     smallint    NOT NULL,
    Num_Niv     smallint    NOT NULL,
    Num_TotMPE  integer,
    Num_TotMPO  integer,
    Num_TotFO   integer,
    Num_TotFE   integer,
    Num_TotPrv  integer,
    Num_Apr     integer,
    Num_Repr    integer,
    CONSTRAINT PkTbEAN1 PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv)
);

-- Exam results per level, exam type and mark band. The screen reads it once per grid row,
-- by branch and period, which the key's leading columns serve.
CREATE TABLE dbo.TbEAN2 (
    Sgl_Uni  char(3)     NOT NULL,
    Num_Per  varchar(8)  NOT NULL,
    Cod_Cur  smallint    NOT NULL,
    Num_Niv  smallint    NOT NULL,
    Tip_Prv  varchar(5)  NOT NULL,
    Tip_Not  char(1)     NOT NULL,
    Num_Tot  integer,
    CONSTRAINT PkTbEAN2 PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Tip_Prv, Tip_Not)
);
