-- The exam control sheet's right to authorise exam conditions; the administrators hold it.
INSERT INTO dbo.TbFuncoes (Cod_Fun, Dsc_Fun, Nom_Obj)
SELECT (SELECT COALESCE(max(Cod_Fun), 0) + 1 FROM dbo.TbFuncoes), 'FCE - AUTORIZAR CONDIÇÃO DE EXAME', 'GrbCondExam'
 WHERE NOT EXISTS (SELECT 1 FROM dbo.TbFuncoes F WHERE F.Nom_Obj = 'GrbCondExam');

INSERT INTO dbo.TbAcessos (Cod_Grp, Cod_Fun)
SELECT 1, F.Cod_Fun
  FROM dbo.TbFuncoes F
 WHERE F.Nom_Obj = 'GrbCondExam'
   AND NOT EXISTS (SELECT 1 FROM dbo.TbAcessos A WHERE A.Cod_Grp = 1 AND A.Cod_Fun = F.Cod_Fun);
