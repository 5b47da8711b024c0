-- A new period charges its late-payment fine once unless told otherwise.
ALTER TABLE dbo.TbPeriodos ALTER COLUMN Flg_Fxo SET DEFAULT 'F';
