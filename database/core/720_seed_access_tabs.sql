-- The tabs of the access register are rights of their own: groups, users (logins included) and the rights of
-- each group. The server's administration functions check them again on every call. The administrators hold
-- them.
INSERT INTO dbo.TbFuncoes (Cod_Fun, Dsc_Fun, Nom_Obj)
SELECT (SELECT COALESCE(max(Cod_Fun), 0) FROM dbo.TbFuncoes) + row_number() OVER (ORDER BY t.ordem), t.dsc, t.obj
  FROM (VALUES (1, 'ACESSO AO SISTEMA - GRUPOS', 'TbsGrupos'),
               (2, 'ACESSO AO SISTEMA - USUÁRIOS', 'TbsUsuarios'),
               (3, 'ACESSO AO SISTEMA - ACESSOS', 'TbsAcessos')) AS t (ordem, dsc, obj)
 WHERE NOT EXISTS (SELECT 1 FROM dbo.TbFuncoes F WHERE F.Nom_Obj = t.obj);

INSERT INTO dbo.TbAcessos (Cod_Grp, Cod_Fun)
SELECT 1, F.Cod_Fun
  FROM dbo.TbFuncoes F
 WHERE F.Nom_Obj IN ('TbsGrupos', 'TbsUsuarios', 'TbsAcessos')
   AND NOT EXISTS (SELECT 1 FROM dbo.TbAcessos A WHERE A.Cod_Grp = 1 AND A.Cod_Fun = F.Cod_Fun);
