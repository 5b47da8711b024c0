-- The search dialogs find names and descriptions by their beginning without regard to case: these indexes keep
-- a typed prefix independent of the table's size.
CREATE INDEX IxTbAlunos_NomAluMaiusc ON dbo.TbAlunos (upper(Nom_Alu) text_pattern_ops);
CREATE INDEX IxTbProfessor_NomHorMaiusc ON dbo.TbProfessor (upper(Nom_Hor) text_pattern_ops);
CREATE INDEX IxTbProfessor_NomCopMaiusc ON dbo.TbProfessor (upper(Nom_Cop) text_pattern_ops);
CREATE INDEX IxTbProdutos_DscNFMaiusc ON dbo.TbProdutos (upper(Dsc_NF) text_pattern_ops);
