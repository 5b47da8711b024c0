-- Return processing reads and raises the single counter row, so it must exist from the start.
INSERT INTO dbo.TbSequencias (CodSeqRetAux) VALUES (0);
