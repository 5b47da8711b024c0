-- Books ("L"), publisher bundles ("E"), book sets sold to students ("C") and
-- other products ("O"). Bound by position; the column between Flg_Cjt and
-- Cod_Ori is not used by the price registers.
CREATE TABLE dbo.TbProdutos (
    Cod_Prd     varchar(9)     NOT NULL,
    Cod_Cur     smallint,
    Num_Niv     smallint,
    Cod_Liv7d   varchar(7),
    Sgl_Tip     varchar(10),
    Dsc_NF      varchar(40)    NOT NULL,
    Prc_Vis     numeric(12,2)  NOT NULL,
    Flg_TipPrd  char(1)        NOT NULL,
    Flg_Cjt     char(1),
    Dsc_Obs     varchar(50),
    Cod_Ori     char(1),
    Cod_SitTrb  char(1),
    Flg_Sit     char(1)        NOT NULL,
    CONSTRAINT PkTbProdutos PRIMARY KEY (Cod_Prd)
);
CREATE INDEX IxTbProdutos_CodCurNumNiv ON dbo.TbProdutos (Cod_Cur, Num_Niv);
