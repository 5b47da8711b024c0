-- Cash amounts are finite. Cheques, deposits and recorded differences (whose direction is Flg_DebCre) are not
-- negative; the sign of a movement is the balance trigger's to refuse, with its own message. Balances and the
-- cash part of a closing are left their sign. NOT VALID: rows written before these checks stay as they are;
-- every new or changed row is checked.
ALTER TABLE dbo.TbCCF
    ADD CONSTRAINT CkTbCCF_VlrSld CHECK (Vlr_Sld <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbCCF_VlrSldAnt CHECK (Vlr_SldAnt <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbCCF_VlrDin CHECK (Vlr_Din <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbCCF_VlrChq CHECK (Vlr_Chq <> 'NaN' AND Vlr_Chq >= 0) NOT VALID,
    ADD CONSTRAINT CkTbCCF_VlrChqDev CHECK (Vlr_ChqDev <> 'NaN' AND Vlr_ChqDev >= 0) NOT VALID;

ALTER TABLE dbo.TbBCX
    ADD CONSTRAINT CkTbBCX_VlrSldIni CHECK (Vlr_SldIni <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbBCX_VlrSldDin CHECK (Vlr_SldDin <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbBCX_VlrSldChqDep CHECK (Vlr_SldChqDep <> 'NaN' AND Vlr_SldChqDep >= 0) NOT VALID,
    ADD CONSTRAINT CkTbBCX_VlrSldChqDev CHECK (Vlr_SldChqDev <> 'NaN' AND Vlr_SldChqDev >= 0) NOT VALID,
    ADD CONSTRAINT CkTbBCX_VlrSldTot CHECK (Vlr_SldTot <> 'NaN') NOT VALID;

ALTER TABLE dbo.TbMovBcx
    ADD CONSTRAINT CkTbMovBcx_VlrCre CHECK (Vlr_Cre <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbMovBcx_VlrDeb CHECK (Vlr_Deb <> 'NaN') NOT VALID;

ALTER TABLE dbo.TbHistDifCaixa
    ADD CONSTRAINT CkTbHistDifCaixa_VlrDif CHECK (Vlr_Dif <> 'NaN' AND Vlr_Dif >= 0) NOT VALID;

ALTER TABLE dbo.TbCheques ADD CONSTRAINT CkTbCheques_VlrChq CHECK (Vlr_Chq <> 'NaN' AND Vlr_Chq >= 0) NOT VALID;
ALTER TABLE dbo.TbLoteDepChq ADD CONSTRAINT CkTbLoteDepChq_VlrDep CHECK (Vlr_Dep <> 'NaN' AND Vlr_Dep >= 0) NOT VALID;
