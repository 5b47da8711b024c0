-- The front desk of the demo branch: placements logged by the information service, the list of interested people,
-- classification-test candidates and company authorisations of 2026/3 (and of the course line).
INSERT INTO dbo.TbLogAtd (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Cod_Usu, Nom_Int, Dat_Cri) VALUES
    ('CEN', '2026/3', 1, 1, 1, 'RENATA', '2026-07-28 10:15:00'),
    ('CEN', '2026/3', 1, 2, 1, 'OTÁVIO', '2026-07-28 11:40:00'),
    ('CEN', '9999/9', 3, 1, 1, 'SILVIA', '2026-07-29 09:05:00');

-- The server gives each entry its moment.
INSERT INTO dbo.TbLIEV (Num_Per, Dat, Flg_LIEV, Nom_Alu, Tel_Email, End_Alu, Bai_Alu, Cid_Alu, UF_Alu, CEP_Alu, Cod_Cur,
                        Num_Niv, Num_Tur, Flg_Tno, Flg_DiaAul, Pla_Pgto, Rst_Con, Dat_Con, Cod_Usu) VALUES
    ('2026/3', LOCALTIMESTAMP, 'I', 'RENATA ALVES', '(21) 98888-0101', 'RUA DO CATETE, 300', 'CATETE', 'RIO DE JANEIRO',
     'RJ', '22220-001', 1, 1, 1, 'M', '246', 5, 'LIGAR NA SEGUNDA SEMANA DE AGOSTO.', '2026-07-28', 1),
    ('2026/3', LOCALTIMESTAMP, 'I', 'OTÁVIO MARTINS', 'otavio@exemplo.com.br', NULL, NULL, NULL, NULL, '00000-000', 1, 2,
     NULL, 'N', '35', NULL, 'PREFERE AULAS À NOITE.', '2026-07-28', 1),
    ('2026/3', LOCALTIMESTAMP, 'E', 'PAULA DUARTE', '(21) 97777-0202', 'RUA DAS LARANJEIRAS, 12', 'LARANJEIRAS',
     'RIO DE JANEIRO', 'RJ', '22240-001', 1, 1, 2, 'N', '35', 3, 'AGUARDA VAGA NA TURMA DA NOITE.', '2026-07-29', 1),
    ('9999/9', LOCALTIMESTAMP, 'I', 'SILVIA RAMOS', '(21) 96666-0303', NULL, NULL, NULL, NULL, '00000-000', 3, 1, 1, NULL,
     NULL, 6, 'QUER COMEÇAR EM SETEMBRO.', '2026-07-29', 1);

INSERT INTO dbo.TbCCT (Num_Per, Dat, Dat_Tst, Hor_Tst, Nom_Alu, Cod_Cur, Num_Niv, Tel_Email, Flg_Fez, Dat_Ent, Nom_ProSec,
                       Tip_Tst, Not_Tst) VALUES
    ('2026/3', LOCALTIMESTAMP, '2026-07-27', '10:00', 'MARCOS VIEIRA', 1, 2, '(21) 95555-0404', 'S', '2026-07-29',
     'ANA SECRETÁRIA', 'ESCRITO E ORAL', 7.5),
    ('2026/3', LOCALTIMESTAMP, '2026-07-30', '15:30', 'LETÍCIA GOMES', NULL, NULL, '(21) 94444-0505', 'N', NULL, NULL,
     'ESCRITO', NULL);

INSERT INTO dbo.TbEmpZIZOV (Cod_EmpZIZOV, Nom_Fan) VALUES
    (1, 'PETROLUZ ENERGIA'), (2, 'BANCO D''OESTE'), (3, 'CONSTRUTORA HORIZONTE');

INSERT INTO dbo.TbZizovAM (Num_Per, Cod_AM, Cod_Cur, Cod_EmpZIZOV, Num_Niv, Sgl_Uni, Dat_AM, Nom_Alu, Flg_Pgt, Per_Dsc,
                           Dat_Mat, Nom_Emi) VALUES
    ('2026/3', 1, 1, 1, 1, 'CEN', '2026-07-20', 'ROBERTO SANTOS', 'S', 0, '2026-07-22', 'SUPERVISOR'),
    ('2026/3', 2, 1, 2, 2, 'CEN', '2026-07-21', 'JULIANA D''OESTE PRADO', 'A', 15, NULL, 'SUPERVISOR');
