-- The front desk of the demo branch in the days before the demo is built: placements logged by the information
-- service, the list of interested people, classification-test candidates and company authorisations of the current
-- period (and of the course line).
INSERT INTO dbo.TbLogAtd (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Cod_Usu, Nom_Int, Dat_Cri) VALUES
    ('CEN', dbo.FnPeriodoDemo(0), 1, 1, 1, 'RENATA', current_date - 3 + time '10:15'),
    ('CEN', dbo.FnPeriodoDemo(0), 1, 2, 1, 'OTÁVIO', current_date - 3 + time '11:40'),
    ('CEN', '9999/9', 3, 1, 1, 'SILVIA', current_date - 2 + time '09:05');

-- The server gives each entry its moment.
INSERT INTO dbo.TbLIEV (Num_Per, Dat, Flg_LIEV, Nom_Alu, Tel_Email, End_Alu, Bai_Alu, Cid_Alu, UF_Alu, CEP_Alu, Cod_Cur,
                        Num_Niv, Num_Tur, Flg_Tno, Flg_DiaAul, Pla_Pgto, Rst_Con, Dat_Con, Cod_Usu) VALUES
    (dbo.FnPeriodoDemo(0), LOCALTIMESTAMP, 'I', 'RENATA ALVES', '(21) 98888-0101', 'RUA DO CATETE, 300', 'CATETE',
     'RIO DE JANEIRO', 'RJ', '22220-001', 1, 1, 1, 'M', '246', 5, 'LIGAR NO INÍCIO DA PRÓXIMA SEMANA.', current_date - 3, 1),
    (dbo.FnPeriodoDemo(0), LOCALTIMESTAMP, 'I', 'OTÁVIO MARTINS', 'otavio@exemplo.com.br', NULL, NULL, NULL, NULL,
     '00000-000', 1, 2, NULL, 'N', '35', NULL, 'PREFERE AULAS À NOITE.', current_date - 3, 1),
    (dbo.FnPeriodoDemo(0), LOCALTIMESTAMP, 'E', 'PAULA DUARTE', '(21) 97777-0202', 'RUA DAS LARANJEIRAS, 12', 'LARANJEIRAS',
     'RIO DE JANEIRO', 'RJ', '22240-001', 1, 1, 2, 'N', '35', 3, 'AGUARDA VAGA NA TURMA DA NOITE.', current_date - 2, 1),
    ('9999/9', LOCALTIMESTAMP, 'I', 'SILVIA RAMOS', '(21) 96666-0303', NULL, NULL, NULL, NULL, '00000-000', 3, 1, 1, NULL,
     NULL, 6, 'QUER COMEÇAR NO PRÓXIMO MÊS.', current_date - 2, 1);

INSERT INTO dbo.TbCCT (Num_Per, Dat, Dat_Tst, Hor_Tst, Nom_Alu, Cod_Cur, Num_Niv, Tel_Email, Flg_Fez, Dat_Ent, Nom_ProSec,
                       Tip_Tst, Not_Tst) VALUES
    (dbo.FnPeriodoDemo(0), LOCALTIMESTAMP, current_date - 4, '10:00', 'MARCOS VIEIRA', 1, 2, '(21) 95555-0404', 'S',
     current_date - 2, 'ANA SECRETÁRIA', 'ESCRITO E ORAL', 7.5),
    (dbo.FnPeriodoDemo(0), LOCALTIMESTAMP, current_date + 3, '15:30', 'LETÍCIA GOMES', NULL, NULL, '(21) 94444-0505', 'N',
     NULL, NULL, 'ESCRITO', NULL);

INSERT INTO dbo.TbEmpZIZOV (Cod_EmpZIZOV, Nom_Fan) VALUES
    (1, 'PETROLUZ ENERGIA'), (2, 'BANCO D''OESTE'), (3, 'CONSTRUTORA HORIZONTE');

INSERT INTO dbo.TbZizovAM (Num_Per, Cod_AM, Cod_Cur, Cod_EmpZIZOV, Num_Niv, Sgl_Uni, Dat_AM, Nom_Alu, Flg_Pgt, Per_Dsc,
                           Dat_Mat, Nom_Emi) VALUES
    (dbo.FnPeriodoDemo(0), 1, 1, 1, 1, 'CEN', current_date - 10, 'ROBERTO SANTOS', 'S', 0, current_date - 8, 'SUPERVISOR'),
    (dbo.FnPeriodoDemo(0), 2, 1, 2, 2, 'CEN', current_date - 9, 'JULIANA D''OESTE PRADO', 'A', 15, NULL, 'SUPERVISOR');
