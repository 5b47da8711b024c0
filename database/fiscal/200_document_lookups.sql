-- The documents of a CCF are found by their bulletins, or, without a bulletin, by their emission day; the
-- cancellations by their CCF; the day's coupons by their emission time.
CREATE INDEX IxTbNFEmitida_BCX ON dbo.TbNFEmitida (Sgl_Uni, Num_BCX);
CREATE INDEX IxTbNFEmitida_SemBCX ON dbo.TbNFEmitida (Sgl_Uni, Dat_Emi) WHERE Num_BCX IS NULL;
CREATE INDEX IxTbNFEmitida_Cupom ON dbo.TbNFEmitida (Dat_Sai) WHERE Cod_CpmFis IS NOT NULL;
CREATE INDEX IxTbNFCanceladas_CCF ON dbo.TbNFCanceladas (Sgl_Uni, Num_CCF);
