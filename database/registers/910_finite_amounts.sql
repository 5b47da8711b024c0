-- No amount, and no percentage or rate an amount is computed from, is NaN: NaN sorts above every number, so it
-- passes any sign test and spreads through every sum it enters. Amounts also keep the sign their meaning
-- allows. NOT VALID: rows written before these checks stay as they are; every new or changed row is checked.
ALTER TABLE dbo.TbUF
    ADD CONSTRAINT CkTbUF_AlqICMSCtb CHECK (Alq_ICMSCtb <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbUF_AlqICMSNCtb CHECK (Alq_ICMSNCtb <> 'NaN') NOT VALID;

ALTER TABLE dbo.TbParametros
    ADD CONSTRAINT CkTbParametros_TaxBcoCob CHECK (TaxBcoCob <> 'NaN' AND TaxBcoCob >= 0) NOT VALID,
    ADD CONSTRAINT CkTbParametros_AlqISS CHECK (Alq_ISS <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_PerAnuPro CHECK (Per_AnuPro <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_PerLiv3CW CHECK (Per_Liv3CW <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_PerLiv3TB CHECK (Per_Liv3TB <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_PerLiv3LCP CHECK (Per_Liv3LCP <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_PerLiv2CW CHECK (Per_Liv2CW <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_PerLiv2TB CHECK (Per_Liv2TB <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_CstFrt CHECK (Cst_Frt <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_Luc CHECK (Luc <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_AcrVndPrz CHECK (Acr_VndPrz <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_DesCjt CHECK (Des_Cjt <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_DesPar CHECK (Des_Par <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_nNumVrs CHECK (nNumVrs <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbParametros_NumVrs CHECK (Num_Vrs <> 'NaN') NOT VALID;

ALTER TABLE dbo.TbCursos ADD CONSTRAINT CkTbCursos_OrdSeqCur CHECK (Ord_SeqCur <> 'NaN') NOT VALID;
ALTER TABLE dbo.TbNiveis ADD CONSTRAINT CkTbNiveis_OrdSeq CHECK (Ord_Seq <> 'NaN') NOT VALID;

ALTER TABLE dbo.TbTurmas
    ADD CONSTRAINT CkTbTurmas_SalMesInt CHECK (Sal_MesInt <> 'NaN' AND Sal_MesInt >= 0) NOT VALID,
    ADD CONSTRAINT CkTbTurmas_SalPriAul CHECK (Sal_PriAul <> 'NaN' AND Sal_PriAul >= 0) NOT VALID;

ALTER TABLE dbo.TbDespProfCurReg
    ADD CONSTRAINT CkTbDespProfCurReg_VlrTotPer CHECK (Vlr_TotPer <> 'NaN' AND Vlr_TotPer >= 0) NOT VALID;
ALTER TABLE dbo.TbDespProfCurRev
    ADD CONSTRAINT CkTbDespProfCurRev_VlrHor CHECK (Vlr_Hor <> 'NaN' AND Vlr_Hor >= 0) NOT VALID;

ALTER TABLE dbo.TbTaxas ADD CONSTRAINT CkTbTaxas_VlrTax CHECK (Vlr_Tax <> 'NaN' AND Vlr_Tax >= 0) NOT VALID;

ALTER TABLE dbo.TbPeriodos
    ADD CONSTRAINT CkTbPeriodos_PerMul CHECK (Per_Mul <> 'NaN') NOT VALID,
    ADD CONSTRAINT CkTbPeriodos_PerJurMor CHECK (Per_JurMor <> 'NaN') NOT VALID;

-- A price of 0,00 or less is no price: the instalments of its level would be free.
ALTER TABLE dbo.TbPrecos ADD CONSTRAINT CkTbPrecos_VlrInt CHECK (Vlr_Int <> 'NaN' AND Vlr_Int > 0) NOT VALID;
ALTER TABLE dbo.TbPlanoPgto ADD CONSTRAINT CkTbPlanoPgto_PerAcr CHECK (Per_Acr <> 'NaN') NOT VALID;

ALTER TABLE dbo.TbProdutos ADD CONSTRAINT CkTbProdutos_PrcVis CHECK (Prc_Vis <> 'NaN' AND Prc_Vis >= 0) NOT VALID;

-- An entry carries its direction in Flg_DebCre; the balance is the absolute percentage, and a zero balance
-- has no row.
ALTER TABLE dbo.TbDebCrePer
    ADD CONSTRAINT CkTbDebCrePer_VlrDebCre CHECK (Vlr_DebCre <> 'NaN' AND Vlr_DebCre > 0) NOT VALID;
ALTER TABLE dbo.TbSaldoDebCre
    ADD CONSTRAINT CkTbSaldoDebCre_PerDebCreAcu CHECK (Per_DebCreAcu <> 'NaN' AND Per_DebCreAcu >= 0) NOT VALID;
