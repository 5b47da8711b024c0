-- Fees the branch charges; codes come from the sequence "Cod_Tax".
CREATE TABLE dbo.TbTaxas (
    Cod_Tax  integer        NOT NULL,
    Dsc_Tax  varchar(30)    NOT NULL,
    Vlr_Tax  numeric(12,2)  NOT NULL,
    CONSTRAINT PkTbTaxas PRIMARY KEY (Cod_Tax)
);
CREATE INDEX IxTbTaxas_DscTax ON dbo.TbTaxas (Dsc_Tax);
