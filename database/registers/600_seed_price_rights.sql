-- The pages of the price register are rights of their own: the regular (and course-line) prices and the
-- generation of new tables. The administrators hold them.
INSERT INTO dbo.TbFuncoes (Cod_Fun, Dsc_Fun, Nom_Obj)
SELECT (SELECT COALESCE(max(Cod_Fun), 0) FROM dbo.TbFuncoes) + row_number() OVER (ORDER BY t.ordem), t.dsc, t.obj
  FROM (VALUES (1, 'MENSALIDADES DE GRUPOS - PREÇOS', 'TbsPrecos'),
               (2, 'MENSALIDADES DE GRUPOS - GERAÇÃO DE TABELAS', 'TbsGeracao')) AS t (ordem, dsc, obj)
 WHERE NOT EXISTS (SELECT 1 FROM dbo.TbFuncoes F WHERE F.Nom_Obj = t.obj);

INSERT INTO dbo.TbAcessos (Cod_Grp, Cod_Fun)
SELECT 1, F.Cod_Fun
  FROM dbo.TbFuncoes F
 WHERE F.Nom_Obj IN ('TbsPrecos', 'TbsGeracao')
   AND NOT EXISTS (SELECT 1 FROM dbo.TbAcessos A WHERE A.Cod_Grp = 1 AND A.Cod_Fun = F.Cod_Fun);
