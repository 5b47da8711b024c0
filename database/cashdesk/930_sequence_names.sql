-- The named sequences of the cash desk: consolidated cashes and bulletins, numbered by the functions that
-- open them, and cheque deposit batches.
INSERT INTO dbo.TbNomSequencia (Nom_Seq, Flg_SoSrv) VALUES ('NUM_CCF', 'S'), ('NUM_BCX', 'S'), ('NUM_LOT', 'N');
