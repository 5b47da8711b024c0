-- The documents the CCF's figures read by key: a bulletin's documents, the documents of no bulletin by their
-- day and a CCF's cancellations. The documents' tables are made after the cash desk's migrations, so their
-- indexes stand here, made once.
CREATE INDEX IF NOT EXISTS IxTbNFEmitida_BCX ON dbo.TbNFEmitida (Sgl_Uni, Num_BCX);
CREATE INDEX IF NOT EXISTS IxTbNFEmitida_SemBCX ON dbo.TbNFEmitida (Sgl_Uni, Dat_Emi) WHERE Num_BCX IS NULL;
CREATE INDEX IF NOT EXISTS IxTbNFCanceladas_CCF ON dbo.TbNFCanceladas (Sgl_Uni, Num_CCF);
