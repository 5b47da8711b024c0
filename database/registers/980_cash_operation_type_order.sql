-- The operation a cash type books on is the type's lowest code: the type's index carries the code, so that the
-- operation is read at the head of the index, not sorted out of the type's rows on every booking.
DROP INDEX IF EXISTS dbo.IxTbOpeCaixa_TipOpe;
CREATE INDEX IxTbOpeCaixa_TipOpe ON dbo.TbOpeCaixa (Tip_Ope, Cod_Ope);
