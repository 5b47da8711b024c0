-- Every check of a right looks its object up by name: found through an index, not by reading every object.
CREATE INDEX IxTbFuncoes_NomObj ON dbo.TbFuncoes (Nom_Obj);
