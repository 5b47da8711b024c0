-- The last authorisation code drawn per period (SpCalculaSeqZIZOV).
CREATE TABLE dbo.TbSeqZIZOV (
    Num_Per  varchar(8)  NOT NULL,
    Ult_Cod  integer     NOT NULL,
    CONSTRAINT PkTbSeqZIZOV PRIMARY KEY (Num_Per)
);

-- The register of company authorisations is a right of its own, held by the administrators.
INSERT INTO dbo.TbFuncoes (Cod_Fun, Dsc_Fun, Nom_Obj)
SELECT (SELECT COALESCE(max(Cod_Fun), 0) FROM dbo.TbFuncoes) + 1, 'ZIZOV AM - AUTORIZAÇÕES DE MATRÍCULA', 'MitSECEXAM'
 WHERE NOT EXISTS (SELECT 1 FROM dbo.TbFuncoes F WHERE F.Nom_Obj = 'MitSECEXAM');

INSERT INTO dbo.TbAcessos (Cod_Grp, Cod_Fun)
SELECT 1, F.Cod_Fun
  FROM dbo.TbFuncoes F
 WHERE F.Nom_Obj = 'MitSECEXAM'
   AND NOT EXISTS (SELECT 1 FROM dbo.TbAcessos A WHERE A.Cod_Grp = 1 AND A.Cod_Fun = F.Cod_Fun);
