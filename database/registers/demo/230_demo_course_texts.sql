-- Texts the front office shows to enquirers: extra activities of the demo's courses and two course contents.
INSERT INTO dbo.TbAtvExtra (Cod_Cur, Txt_AtvExt) VALUES
    (1, 'ENCONTROS MUSICAIS, CLUBE DE CONVERSAÇÃO AOS SÁBADOS E AULAS DE APOIO.'),
    (3, 'SESSÕES DE CINEMA COM DEBATE E PRÁTICA NO LABORATÓRIO.');
UPDATE dbo.TbCtdCursos SET Txt_Ctd = 'GRAMÁTICA, VOCABULÁRIO E CONVERSAÇÃO EM SITUAÇÕES DO DIA A DIA.'
 WHERE Cod_Ctd = (SELECT min(Cod_Ctd) FROM dbo.TbCtdCursos);
