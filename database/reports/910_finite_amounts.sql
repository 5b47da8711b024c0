-- Figures of the statistics and controls are finite; their signs are the computations'. Pay-band values are
-- not negative. NOT VALID: rows written before these checks stay as they are; every new or changed row is
-- checked.
ALTER TABLE dbo.TbEMAMEN ADD CONSTRAINT CkTbEMAMEN_TotARC CHECK (Tot_ARC <> 'NaN') NOT VALID;
ALTER TABLE dbo.TbEMAMEG ADD CONSTRAINT CkTbEMAMEG_TotARC CHECK (Tot_ARC <> 'NaN') NOT VALID;
ALTER TABLE dbo.TbEDMA
    ADD CONSTRAINT CkTbEDMA_ARCNov CHECK (ARC_Nov <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbEDMA_ARCAnt CHECK (ARC_Ant <> 'NaN') NOT VALID;
ALTER TABLE dbo.TbENNA ADD CONSTRAINT CkTbENNA_ARCNov CHECK (ARC_Nov <> 'NaN') NOT VALID;
ALTER TABLE dbo.TbEPP
    ADD CONSTRAINT CkTbEPP_MedPerFxa1 CHECK (Med_PerFxa1 <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbEPP_MedPerFxa2 CHECK (Med_PerFxa2 <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbEPP_MedPerFxa3 CHECK (Med_PerFxa3 <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbEPP_MedPerFxa4 CHECK (Med_PerFxa4 <> 'NaN') NOT VALID;
ALTER TABLE dbo.TbEMLV ADD CONSTRAINT CkTbEMLV_TotARC CHECK (Tot_ARC <> 'NaN') NOT VALID;
ALTER TABLE dbo.TbCDP
    ADD CONSTRAINT CkTbCDP_MedARCAnt CHECK (Med_ARCAnt <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbCDP_VlrIntMen CHECK (Vlr_IntMen <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbCDP_VlrRecVir CHECK (Vlr_RecVir <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbCDP_VlrSalPro CHECK (Vlr_SalPro <> 'NaN') NOT VALID;
ALTER TABLE dbo.TbFxaRemVar ADD CONSTRAINT CkTbFxaRemVar_nVlrRem CHECK (nVlrRem <> 'NaN' AND nVlrRem >= 0) NOT VALID;
ALTER TABLE dbo.TbRelZIZOVBalanco ADD CONSTRAINT CkTbRelZIZOVBalanco_VlrTot CHECK (Vlr_Tot <> 'NaN') NOT VALID;
