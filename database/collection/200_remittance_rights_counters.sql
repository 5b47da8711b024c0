-- Tolbrin's rights: the program itself (a right on its main form that carries its name) and each item of its
-- menu. The administrators' group holds them all.
INSERT INTO dbo.TbFuncoes (Cod_Fun, Dsc_Fun, Nom_Obj)
SELECT (SELECT COALESCE(max(Cod_Fun), 0) FROM dbo.TbFuncoes) + row_number() OVER (ORDER BY t.ordem), t.dsc, t.obj
  FROM (VALUES (1, 'Tolbrin', 'FrmMain'),
               (2, 'Tolbrin - INICIAR COBRANÇA', 'MnuConfigurarCobranca'),
               (3, 'Tolbrin - OPERAR COBRANÇA', 'MnuOperarCobranca'),
               (4, 'Tolbrin - OPERAR REMESSA', 'MnuOpeRemessa'),
               (5, 'Tolbrin - PESQUISAR NÚMERO DO DOCUMENTO', 'CONSULTARALUNOPORDOCUMENTO1'),
               (6, 'Tolbrin - GERAR REMESSA DE COBRANÇA', 'MnuRemessa'),
               (7, 'Tolbrin - CONSULTAR REMESSA DE COBRANÇA', 'MnuConsultarRem'),
               (8, 'Tolbrin - DICAS (OPERAÇÃO / ENVIO)', 'DICASDEOPERAOCOMREMESSA1'),
               (9, 'Tolbrin - OPERAR RETORNO', 'MnuOpeRetorno'),
               (10, 'Tolbrin - VALIDAR ARQUIVO DO BANCO (.RET)', 'PRVALIDARARQUIVORET1'),
               (11, 'Tolbrin - PROCESSAR RETORNO DE COBRANÇA', 'MnuRetorno'),
               (12, 'Tolbrin - VISUALIZAR ARQUIVO DO BANCO (.RET)', 'VISUALIZARARQUIVORET1'),
               (13, 'Tolbrin - CONSULTAR RETORNO DE COBRANÇA PROCESSADO', 'MnuConsultarRet'),
               (14, 'Tolbrin - DICAS (OPERAÇÃO E PROCESSAMENTO)', 'DICAS1'),
               (15, 'Tolbrin - ESTATÍSTICAS DE COBRANÇA', 'MnuEstatisticas'),
               (16, 'Tolbrin - EFP - ESTATÍSTICA DE FORMA DE PAGAMENTO', 'MnuEFP')) AS t (ordem, dsc, obj)
 WHERE NOT EXISTS (SELECT 1 FROM dbo.TbFuncoes F WHERE F.Nom_Obj = t.obj AND (t.obj <> 'FrmMain' OR F.Dsc_Fun = t.dsc));

INSERT INTO dbo.TbAcessos (Cod_Grp, Cod_Fun)
SELECT 1, F.Cod_Fun
  FROM dbo.TbFuncoes F
 WHERE (F.Nom_Obj = 'FrmMain' AND F.Dsc_Fun = 'Tolbrin' OR F.Dsc_Fun LIKE 'Tolbrin - %')
   AND NOT EXISTS (SELECT 1 FROM dbo.TbAcessos A WHERE A.Cod_Grp = 1 AND A.Cod_Fun = F.Cod_Fun);

-- Batch numbers are drawn by the program inside the generation's transaction; document numbers only by the
-- generation itself.
INSERT INTO dbo.TbNomSequencia (Nom_Seq, Nom_Tab, Nom_Col, Flg_SoSrv) VALUES
    ('CODSEQREM', 'TbRemBco', 'CodSeqRem', 'N'),
    ('NNUMDOC', NULL, NULL, 'S')
ON CONFLICT (Nom_Seq) DO NOTHING;

-- A document number names one title at the bank.
CREATE UNIQUE INDEX IxTbFF_NNumDoc ON dbo.TbFF (NNumDoc) WHERE NNumDoc IS NOT NULL;
-- The open titles never sent, by due date (the generation's search), and the titles of a batch.
CREATE INDEX IxTbFF_RemessaPendente ON dbo.TbFF (Dat_Ven) WHERE Cod_Bxa IS NULL AND CodSeqRem IS NULL;
CREATE INDEX IxTbFF_CodSeqRem ON dbo.TbFF (CodSeqRem) WHERE CodSeqRem IS NOT NULL;

-- Batches are recorded by the generation only.
REVOKE INSERT, DELETE, TRUNCATE ON dbo.TbRemBco FROM "Usuarios";
