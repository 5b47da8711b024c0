-- Districts, schools and school grades of the demo branch, with their counters.
INSERT INTO dbo.TbBairros (iCodBai, sDscBai) VALUES (1, 'CENTRO'), (2, 'TIJUCA'), (3, 'BOTAFOGO');
INSERT INTO dbo.TbEscolas (iCodEsc, iCodBai, sNomEsc, sEnd, sCid, sUF, sCEP, sTel) VALUES
    (1, 1, 'COLÉGIO PEDRO SEGUNDO', 'AVENIDA MARECHAL FLORIANO, 80', 'RIO DE JANEIRO', 'RJ', '20080-002', '(21) 2233-0000'),
    (2, 2, 'ESCOLA MUNICIPAL TIJUCA', 'RUA CONDE DE BONFIM, 300', 'RIO DE JANEIRO', 'RJ', '20520-053', NULL),
    (3, 3, 'COLÉGIO SANTO INÁCIO', 'RUA SÃO CLEMENTE, 226', 'RIO DE JANEIRO', 'RJ', '22260-000', '(21) 2266-0000');
INSERT INTO dbo.TbSeries (sCodSer, sDscSer) VALUES ('5F', '5º ANO FUNDAMENTAL'), ('9F', '9º ANO FUNDAMENTAL'),
                                                   ('1M', '1º ANO MÉDIO'), ('3M', '3º ANO MÉDIO');
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('ICODESC', 3), ('ICODBAI', 3)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = GREATEST(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);
