-- Cheques, deposit batches and recorded cash differences are written by the cash functions only, like the cash
-- books: program users read them.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbCheques, dbo.TbLoteDepChq, dbo.TbHistDifCaixa FROM "Usuarios";

-- What the day's close and the pre-dated control read by key: a CCF's bulletins and the pre-dated cheques
-- waiting for their date.
CREATE INDEX IxTbBCX_CCF ON dbo.TbBCX (Sgl_Uni, Num_CCF, Num_BCX);
CREATE INDEX IxTbCheques_Pre ON dbo.TbCheques (Sgl_Uni, Dat_Dep) WHERE Flg_Tip = 'P' AND Flg_Sta = 'D';
