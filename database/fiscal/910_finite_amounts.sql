-- Document and stock amounts are finite and not negative; quantities, weights, rates and field positions are
-- finite. NOT VALID: rows written before these checks stay as they are; every new or changed row is checked.
ALTER TABLE dbo.TbNFEmitida
    ADD CONSTRAINT CkTbNFEmitida_VlrPrd CHECK (Vlr_Prd <> 'NaN' AND Vlr_Prd >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_VlrSer CHECK (Vlr_Ser <> 'NaN' AND Vlr_Ser >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_VlrTot CHECK (Vlr_Tot <> 'NaN' AND Vlr_Tot >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_VlrICMS CHECK (Vlr_ICMS <> 'NaN' AND Vlr_ICMS >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_VlrBasICMS CHECK (Vlr_BasICMS <> 'NaN' AND Vlr_BasICMS >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_VlrISS CHECK (Vlr_ISS <> 'NaN' AND Vlr_ISS >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_VlrBasICMSSbs CHECK (Vlr_BasICMSSbs <> 'NaN' AND Vlr_BasICMSSbs >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_VlrICMSSbs CHECK (Vlr_ICMSSbs <> 'NaN' AND Vlr_ICMSSbs >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_VlrIPI CHECK (Vlr_IPI <> 'NaN' AND Vlr_IPI >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_VlrFrt CHECK (Vlr_Frt <> 'NaN' AND Vlr_Frt >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_VlrSeg CHECK (Vlr_Seg <> 'NaN' AND Vlr_Seg >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_VlrOut CHECK (Vlr_Out <> 'NaN' AND Vlr_Out >= 0) NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_Qtd CHECK (Qtd <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_PesBru CHECK (Pes_Bru <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbNFEmitida_PesLiq CHECK (Pes_Liq <> 'NaN') NOT VALID;

ALTER TABLE dbo.TbProdutosNFEmi
    ADD CONSTRAINT CkTbProdutosNFEmi_QtdPrd CHECK (Qtd_Prd <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbProdutosNFEmi_PrcPrd CHECK (Prc_Prd <> 'NaN' AND Prc_Prd >= 0) NOT VALID,
    ADD CONSTRAINT CkTbProdutosNFEmi_VlrTot CHECK (Vlr_Tot <> 'NaN' AND Vlr_Tot >= 0) NOT VALID,
    ADD CONSTRAINT CkTbProdutosNFEmi_PerICMS CHECK (Per_ICMS <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbProdutosNFEmi_QtdDvl CHECK (Qtd_Dvl <> 'NaN') NOT VALID;

ALTER TABLE dbo.TbServicosNFEmi
    ADD CONSTRAINT CkTbServicosNFEmi_VlrDes CHECK (Vlr_Des <> 'NaN' AND Vlr_Des >= 0) NOT VALID,
    ADD CONSTRAINT CkTbServicosNFEmi_VlrTot CHECK (Vlr_Tot <> 'NaN' AND Vlr_Tot >= 0) NOT VALID,
    ADD CONSTRAINT CkTbServicosNFEmi_VlrMul CHECK (Vlr_Mul <> 'NaN' AND Vlr_Mul >= 0) NOT VALID;

ALTER TABLE dbo.TbMovEtq
    ADD CONSTRAINT CkTbMovEtq_PrcCmp CHECK (Prc_Cmp <> 'NaN' AND Prc_Cmp >= 0) NOT VALID,
    ADD CONSTRAINT CkTbMovEtq_VlrCstMed CHECK (Vlr_CstMed <> 'NaN' AND Vlr_CstMed >= 0) NOT VALID;

ALTER TABLE dbo.TbPosCamposNF
    ADD CONSTRAINT CkTbPosCamposNF_PosEsq CHECK (Pos_Esq <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbPosCamposNF_PosTop CHECK (Pos_Top <> 'NaN') NOT VALID;
