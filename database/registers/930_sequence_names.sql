-- The named sequences of the registers' codes. Those seeded from the stored rows go on after the largest code.
INSERT INTO dbo.TbNomSequencia (Nom_Seq, Nom_Tab, Nom_Col) VALUES
    ('COD_OPE', 'TbOpeCaixa', 'Cod_Ope'),
    ('COD_PRO', 'TbProfessor', 'Cod_Pro'),
    ('ICODESC', 'TbEscolas', 'iCodEsc'),
    ('ICODBAI', 'TbBairros', 'iCodBai'),
    ('COD_CUR', NULL, NULL),
    ('COD_FPA', NULL, NULL),
    ('COD_TAX', NULL, NULL),
    ('COD_ESC', NULL, NULL),
    ('COD_DPL', NULL, NULL),
    ('COD_CUREXT', NULL, NULL),
    ('COD_EXPPRO', NULL, NULL),
    ('COD_CURMET', NULL, NULL),
    ('COD_AVL', NULL, NULL);
