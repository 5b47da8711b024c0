-- The teacher-expense control's figures are written only by SpGravaCDP (the owner's rights); program users read
-- them. The pay bands are edited by the groups holding the band grid's right; the administrators hold it.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbCDP FROM "Usuarios";

INSERT INTO dbo.TbFuncoes (Cod_Fun, Dsc_Fun, Nom_Obj)
SELECT (SELECT COALESCE(max(Cod_Fun), 0) + 1 FROM dbo.TbFuncoes), 'FAIXAS DE REMUNERAÇÃO VARIÁVEL - ALTERAR', 'DbgFxaRemVar'
 WHERE NOT EXISTS (SELECT 1 FROM dbo.TbFuncoes F WHERE F.Nom_Obj = 'DbgFxaRemVar');

INSERT INTO dbo.TbAcessos (Cod_Grp, Cod_Fun)
SELECT 1, F.Cod_Fun
  FROM dbo.TbFuncoes F
 WHERE F.Nom_Obj = 'DbgFxaRemVar'
   AND NOT EXISTS (SELECT 1 FROM dbo.TbAcessos A WHERE A.Cod_Grp = 1 AND A.Cod_Fun = F.Cod_Fun);

