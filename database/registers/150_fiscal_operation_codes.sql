-- Fiscal operation codes (CFOP) of the branch's invoices and coupons.
-- Bound to the register screen by position.
CREATE TABLE dbo.TbCFO (
    Cod_CFO     varchar(30)   NOT NULL,
    Dsc_CFO     varchar(40)   NOT NULL,
    Flg_ICMS    char(1)       NOT NULL,
    Flg_IPI     char(1)       NOT NULL,
    Flg_ISS     char(1)       NOT NULL,
    Flg_IR      char(1),
    Dsc_Obs     varchar(50),
    Flg_EntSai  char(1)       NOT NULL,
    Dsc_InfCpl  varchar(252),
    CONSTRAINT PkTbCFO PRIMARY KEY (Cod_CFO)
);
