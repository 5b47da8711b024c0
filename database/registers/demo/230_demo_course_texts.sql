-- Texts the front office shows to enquirers: extra activities of the demo's courses and two course contents.
INSERT INTO dbo.TbAtvExtra (Cod_Cur, Txt_AtvExt) VALUES
    (1, 'ENCONTROS MUSICAIS, CLUBE DE CONVERSAÇÃO AOS SÁBADOS E AULAS DE APOIO.'),
    (3, 'SESSÕES DE CINEMA COM DEBATE E PRÁTICA NO LABORATÓRIO.');
UPDATE dbo.TbCtdCursos SET Txt_Ctd = 'GRAMÁTICA, VOCABULÁRIO E CONVERSAÇÃO EM SITUAÇÕES DO DIA A DIA.'
 WHERE Cod_Ctd = (SELECT min(Cod_Ctd) FROM dbo.TbCtdCursos);

-- The lesson programme of the first adult level.
UPDATE dbo.TbNiveis SET Dur_Aul = 50 WHERE Cod_Cur = 1 AND Num_Niv = 1;
INSERT INTO dbo.TbFPA (Cod_Cur, Num_Niv, Num_Aul, Cod_FPA, Num_Lic, Tip_Atv, Dur_Atv) VALUES
    (1, 1, 1, 1, NULL, 'APRESENTAÇÃO E AQUECIMENTO', 10),
    (1, 1, 1, 2, 1, 'LEITURA E VOCABULÁRIO', 25),
    (1, 1, 1, 3, 1, 'CONVERSAÇÃO EM PARES', 15),
    (1, 1, 2, 4, 2, 'REVISÃO E GRAMÁTICA', 50);
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_FPA', 4)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = GREATEST(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);
