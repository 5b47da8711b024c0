-- The open consolidated cashes are a handful among years of closed ones: the close's "earlier CCF still open"
-- and the opening's count of open CCFs read them by key instead of walking the branch's history.
CREATE INDEX IxTbCCF_Aberto ON dbo.TbCCF (Sgl_Uni, Num_CCF) WHERE Flg_Sta = 'A';
