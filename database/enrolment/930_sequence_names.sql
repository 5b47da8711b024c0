-- The named sequence of the student codes.
INSERT INTO dbo.TbNomSequencia (Nom_Seq) VALUES ('COD_ALU');
