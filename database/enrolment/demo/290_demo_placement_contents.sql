-- The placement of the demo branch: the classification table of new students for the up-to-11 table (every
-- schooling with a row of the current period's term, and one of another term) and a text for every course content.
INSERT INTO dbo.TbEscolaridade (Cod_Esc, Dsc_Esc) VALUES
    (1, '1º ANO DO ENSINO FUNDAMENTAL'),
    (2, '3º ANO DO ENSINO FUNDAMENTAL'),
    (3, '5º ANO DO ENSINO FUNDAMENTAL');
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_ESC', 3)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = GREATEST(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);

INSERT INTO dbo.TbEscNiv (Cod_Esc, Cod_Cur, Num_Niv, Per, Obs, Cur_Api)
SELECT e.Cod_Esc, e.Cod_Cur, e.Num_Niv,
       CASE WHEN e.Atual THEN t.Termo ELSE t.Termo % 3 + 1 END, e.Obs, e.Cur_Api
  FROM (VALUES (1, 5, 1, true, 'COM ACOMPANHAMENTO', 'INGLÊS CRIANÇAS'),
               (2, 5, 1, false, NULL, 'INGLÊS CRIANÇAS'),
               (2, 5, 2, true, NULL, 'INGLÊS CRIANÇAS'),
               (3, 5, 2, true, 'CONFIRMAR COM TESTE', 'PRÉ-ADOLESCENTES')) AS e (Cod_Esc, Cod_Cur, Num_Niv, Atual, Obs, Cur_Api)
 CROSS JOIN (SELECT split_part(dbo.FnPeriodoDemo(0), '/', 2)::smallint AS Termo) t;

UPDATE dbo.TbCtdCursos c SET Txt_Ctd = t.Txt
  FROM (VALUES
    (1, 'PRIMEIRO CONTATO COM A LÍNGUA PELA MÚSICA, JOGOS E HISTÓRIAS.' || chr(10) || 'CORES, NÚMEROS, ANIMAIS E A FAMÍLIA.'),
    (2, 'CUMPRIMENTOS, OBJETOS DA SALA DE AULA E ROTINA DIÁRIA.' || chr(10) || 'PEQUENOS DIÁLOGOS E CANÇÕES.'),
    (3, 'DESCRIÇÃO DE PESSOAS E LUGARES; PRIMEIRAS LEITURAS.'),
    (4, 'ATIVIDADES DO DIA A DIA, HORAS E DIAS DA SEMANA; ESCRITA DE FRASES.'),
    (5, 'PASSADO SIMPLES EM HISTÓRIAS CURTAS; PROJETOS EM GRUPO.'),
    (6, 'LEITURA DE TEXTOS CURTOS, APRESENTAÇÕES ORAIS E REVISÃO GERAL.'),
    (7, 'CONVERSAÇÃO SOBRE ESCOLA, ESPORTES E TECNOLOGIA; GRAMÁTICA BÁSICA EM CONTEXTO.'),
    (8, 'TEMAS DO UNIVERSO JOVEM, MÚSICA E CINEMA; AS QUATRO HABILIDADES COM ÊNFASE NA FALA.'),
    (9, 'COMUNICAÇÃO EM SITUAÇÕES DE TRABALHO, VIAGEM E LAZER.' || chr(10) || 'GRAMÁTICA, VOCABULÁRIO E PRONÚNCIA.'),
    (10, 'CONVERSAÇÃO AVANÇADA, INGLÊS PARA NEGÓCIOS E PREPARAÇÃO PARA EXAMES INTERNACIONAIS.'),
    (11, 'ESPANHOL DO DIA A DIA: APRESENTAÇÕES, COMPRAS, VIAGENS E CULTURA HISPÂNICA.'),
    (12, 'ESTUDO NO SEU RITMO COM MATERIAL PRÓPRIO, AULAS DE APOIO E ATIVIDADES NO LABORATÓRIO.')
  ) AS t(Cod, Txt)
 WHERE c.Cod_Ctd = t.Cod AND coalesce(c.Txt_Ctd, '') = '';
