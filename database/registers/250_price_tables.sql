-- Price groups of branches.
CREATE TABLE dbo.TbGrpPrc (
    Cod_Grp  smallint     NOT NULL,
    Dsc_Grp  varchar(30)  NOT NULL,
    CONSTRAINT PkTbGrpPrc PRIMARY KEY (Cod_Grp)
);

-- Branches of each price group per term number (1 to 8, 9 for the course line).
-- A branch belongs to at most one group per term number.
CREATE TABLE dbo.TbGrpUni (
    Cod_Grp  smallint  NOT NULL,
    Flg_Per  smallint  NOT NULL,
    Sgl_Uni  char(3)   NOT NULL,
    CONSTRAINT PkTbGrpUni PRIMARY KEY (Flg_Per, Sgl_Uni)
);
CREATE INDEX IxTbGrpUni_CodGrp ON dbo.TbGrpUni (Cod_Grp, Flg_Per);

-- Integral value of a level per period, price group and validity date; the value
-- in force is the one of the latest validity date not after today.
CREATE TABLE dbo.TbPrecos (
    Num_Per       varchar(8)     NOT NULL,
    Cod_Grp       smallint       NOT NULL,
    Cod_Cur       smallint       NOT NULL,
    Num_Niv       smallint       NOT NULL,
    Dat_VigIni    date           NOT NULL,
    Vlr_Int       numeric(12,2)  NOT NULL,
    sFlgMatAntLV  char(1),
    CONSTRAINT PkTbPrecos PRIMARY KEY (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni)
);
