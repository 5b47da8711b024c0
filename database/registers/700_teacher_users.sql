-- A teacher has at most one program user: the login that follows his timetable name.
CREATE UNIQUE INDEX UqTbUsuarios_CodPro ON dbo.TbUsuarios (Cod_Pro) WHERE Cod_Pro IS NOT NULL;

-- Teacher codes come from the counter "Cod_Pro", which goes on from the largest code present.
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq)
SELECT 'COD_PRO', max(Cod_Pro) FROM dbo.TbProfessor HAVING max(Cod_Pro) IS NOT NULL
ON CONFLICT (Nom_Seq) DO NOTHING;
