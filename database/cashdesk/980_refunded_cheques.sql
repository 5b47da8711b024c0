-- A pre-dated cheque handed back to its payer by a refund, instead of paying its value in cash, leaves the
-- pre-dated control and every cheque operation: the refund's document that gave it back.
ALTER TABLE dbo.TbCheques ADD COLUMN Cod_NFDvl integer;
DROP INDEX dbo.IxTbCheques_Pre;
CREATE INDEX IxTbCheques_Pre ON dbo.TbCheques (Sgl_Uni, Dat_Dep) WHERE Flg_Tip = 'P' AND Flg_Sta = 'D' AND Cod_NFDvl IS NULL;
