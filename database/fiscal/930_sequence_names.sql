-- The fiscal series: invoice and receipt numbers, drawn only by the functions that number a document.
INSERT INTO dbo.TbNomSequencia (Nom_Seq, Flg_SoSrv) VALUES ('NUM_NF', 'S'), ('NUM_REC', 'S');
