-- Chart of accounts of each branch. In the standard chart an account number is
-- the branch's accounting code, a point and the standard number.
CREATE TABLE dbo.TbPlaConta (
    Sgl_Uni  char(3)      NOT NULL,
    Num_Cnt  varchar(30)  NOT NULL,
    Nom_Cnt  varchar(60)  NOT NULL,
    Dsc_Cnt  text,
    CONSTRAINT PkTbPlaConta PRIMARY KEY (Sgl_Uni, Num_Cnt)
);

-- Standard chart of accounts that a branch may adopt while its chart is empty.
CREATE TABLE dbo.TbPlaContaPadrao (
    Num_Cnt  varchar(30)  NOT NULL,
    Nom_Cnt  varchar(60)  NOT NULL,
    Dsc_Cnt  text,
    CONSTRAINT PkTbPlaContaPadrao PRIMARY KEY (Num_Cnt)
);

-- Cash-desk operations with the accounts they are booked to. Codes below 100
-- are the system's own operations; a branch adds only "PD" operations from 100 up.
-- Bound to the register screen by position.
CREATE TABLE dbo.TbOpeCaixa (
    Cod_Ope     integer      NOT NULL,
    Dsc_Ope     varchar(50),
    Dsc_His     varchar(50),
    Num_CntDeb  varchar(30),
    Num_CntCre  varchar(30),
    Flg_Mtz     char(1),
    Tip_Ope     char(2),
    Flg_Per     char(1),
    Flg_Idi     char(1),
    Dsc_Obs     varchar(50),
    Cod_CFO     varchar(30),
    CONSTRAINT PkTbOpeCaixa PRIMARY KEY (Cod_Ope)
);
CREATE INDEX IxTbOpeCaixa_TipOpe ON dbo.TbOpeCaixa (Tip_Ope);

-- Standard accounts of each delivered operation, used when a branch adopts the
-- standard chart.
CREATE TABLE dbo.TbOpeCaixaPadrao (
    Cod_Ope     integer      NOT NULL,
    Num_CntDeb  varchar(30),
    Num_CntCre  varchar(30),
    CONSTRAINT PkTbOpeCaixaPadrao PRIMARY KEY (Cod_Ope)
);
