-- Amounts of unmatched bank liquidations are finite; what was paid, the title and its fine are not negative,
-- the difference keeps its sign. NOT VALID: rows written before these checks stay as they are; every new or
-- changed row is checked.
ALTER TABLE dbo.TbRetBcoErro
    ADD CONSTRAINT CkTbRetBcoErro_VlrPago CHECK (Vlr_Pago <> 'NaN' AND Vlr_Pago >= 0) NOT VALID,
    ADD CONSTRAINT CkTbRetBcoErro_VlrTitulo CHECK (Vlr_Titulo <> 'NaN' AND Vlr_Titulo >= 0) NOT VALID,
    ADD CONSTRAINT CkTbRetBcoErro_VlrMulta CHECK (Vlr_Multa <> 'NaN' AND Vlr_Multa >= 0) NOT VALID,
    ADD CONSTRAINT CkTbRetBcoErro_VlrDif CHECK (Vlr_Dif <> 'NaN') NOT VALID;
