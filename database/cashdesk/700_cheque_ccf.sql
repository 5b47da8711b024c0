-- The consolidated cash of a cheque's bulletin, carried on the cheque so that the cheque query's order (CCF,
-- bulletin, bank data) is read from one index instead of sorting every cheque of the branch.
ALTER TABLE dbo.TbCheques ADD COLUMN Num_CCF integer;
UPDATE dbo.TbCheques C SET Num_CCF = B.Num_CCF
  FROM dbo.TbBCX B
 WHERE B.Sgl_Uni = C.Sgl_Uni AND B.Num_BCX = C.Num_BCX;
CREATE INDEX IxTbCheques_CCF ON dbo.TbCheques (Sgl_Uni, Num_CCF, Num_BCX, Num_Banco, Num_Agc, Num_Chq, Num_Cnt);
