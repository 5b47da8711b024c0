-- Amounts of enrolments and instalments are finite and not negative (a debit or credit carried on an
-- instalment has its direction in Flg_DebCre); discounts are finite. NOT VALID: rows written before these
-- checks stay as they are; every new or changed row is checked.
ALTER TABLE dbo.TbMatricula
    ADD CONSTRAINT CkTbMatricula_PerDes CHECK (Per_Des <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_PerDesAdc1 CHECK (Per_DesAdc1 <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_PerDesAdc2 CHECK (Per_DesAdc2 <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbMatricula_PerDesAdc3 CHECK (Per_DesAdc3 <> 'NaN') NOT VALID;

ALTER TABLE dbo.TbValorAcuPago
    ADD CONSTRAINT CkTbValorAcuPago_VlrAcu CHECK (Vlr_Acu <> 'NaN' AND Vlr_Acu >= 0) NOT VALID;

ALTER TABLE dbo.TbFF
    ADD CONSTRAINT CkTbFF_VlrPar CHECK (Vlr_Par <> 'NaN' AND Vlr_Par >= 0) NOT VALID,
    ADD CONSTRAINT CkTbFF_PerDes CHECK (Per_Des <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbFF_VlrMul CHECK (Vlr_Mul <> 'NaN' AND Vlr_Mul >= 0) NOT VALID,
    ADD CONSTRAINT CkTbFF_VlrTarCob CHECK (VlrTarCob <> 'NaN' AND VlrTarCob >= 0) NOT VALID,
    ADD CONSTRAINT CkTbFF_VlrDebCre CHECK (Vlr_DebCre <> 'NaN' AND Vlr_DebCre >= 0) NOT VALID,
    ADD CONSTRAINT CkTbFF_VlrPgt CHECK (Vlr_Pgt <> 'NaN' AND Vlr_Pgt >= 0) NOT VALID;

ALTER TABLE dbo.TbFCB ADD CONSTRAINT CkTbFCB_PerFCB CHECK (Per_FCB <> 'NaN') NOT VALID;
ALTER TABLE dbo.TbCPB ADD CONSTRAINT CkTbCPB_PerDes CHECK (Per_Des <> 'NaN') NOT VALID;
ALTER TABLE dbo.TbZizovAM ADD CONSTRAINT CkTbZizovAM_PerDsc CHECK (Per_Dsc <> 'NaN') NOT VALID;
