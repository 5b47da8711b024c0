-- Schools and grades of the demo students, and the record details the individual record shows.
INSERT INTO dbo.TbBairros (iCodBai, sDscBai) VALUES (1, 'BOTAFOGO'), (2, 'COPACABANA'), (3, 'LARANJEIRAS')
ON CONFLICT DO NOTHING;
INSERT INTO dbo.TbEscolas (iCodEsc, iCodBai, sNomEsc, sCid, sUF) VALUES
    (1, 1, 'COLÉGIO ESTADUAL PEDRO ÁLVARES', 'RIO DE JANEIRO', 'RJ'),
    (2, 2, 'ESCOLA MUNICIPAL ATLÂNTICA', 'RIO DE JANEIRO', 'RJ'),
    (3, 3, 'COLÉGIO SÃO BENTO DAS LARANJEIRAS', 'RIO DE JANEIRO', 'RJ')
ON CONFLICT DO NOTHING;
INSERT INTO dbo.TbSeries (sCodSer, sDscSer) VALUES ('6F', '6º ANO FUNDAMENTAL'), ('9F', '9º ANO FUNDAMENTAL'),
    ('1M', '1ª SÉRIE MÉDIO'), ('3M', '3ª SÉRIE MÉDIO')
ON CONFLICT DO NOTHING;
UPDATE dbo.TbAlunos SET iCodEsc = 3, sCodSer = '1M', Dat_AtuEsc = dbo.FnInicioPeriodoDemo(0) - 11 + time '09:30', Flg_Res = 'P',
       Tel_RsdRes = '(21) 2555-0104', Email_Res = 'marcos.rocha@exemplo.com.br', Flg_Cob = 'N',
       Dsc_Cmt = 'Prefere aulas no período da tarde.'
 WHERE Cod_Alu = 4;
UPDATE dbo.TbAlunos SET iCodEsc = 2, sCodSer = '3M', Dat_AtuEsc = dbo.FnInicioPeriodoDemo(0) - 13 + time '14:00', Flg_Res = 'M',
       Email_Res = 'rita.costa@exemplo.com.br', Flg_Cob = 'S'
 WHERE Cod_Alu = 2;
UPDATE dbo.TbAlunos SET Flg_Res = 'A', Email_Alu = 'ana.ferreira@exemplo.com.br' WHERE Cod_Alu = 1;
-- New students take codes after the demo's own.
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq)
SELECT 'COD_ALU', max(Cod_Alu) FROM dbo.TbAlunos HAVING max(Cod_Alu) IS NOT NULL
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);
