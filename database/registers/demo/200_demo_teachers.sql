-- The demo branch's teachers with their lists, one of them a program user: CARLA_SOUZA, password PROF12
-- (the login takes its scrambled form, KNLD02).
INSERT INTO dbo.TbProfessor (Num_Rem, Cod_Pro, Nom_Cop, Nom_Hor, CTPS, Ser_CTPS, Flg_Sta, Sgl_UniMae, Flg_Sxo, Dat_Nas,
                             End_Pro, Bai_Pro, Cid_Pro, Cod_UF, CEP, Tel, Dsc_MeiTrp, Dsc_Nat, Dsc_Nac, Est_Civ,
                             Num_Fih, Esc_Cop, Num_RegMEC, Not_TOEFL, Ano_TOEFL, Not_Lit, Not_Did, Not_Lng, Flg_Dsp,
                             Med_QV2, Ano_MesClu, Dat_AdmAnu, Dsc_Fun)
VALUES ('100200300', 1, 'CARLA DE SOUZA', 'CARLA_SOUZA', '12345', '001', 'A', 'CEN', 'F', '1985-04-12',
        'RUA DO OUVIDOR, 50', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20040-030', '(21) 3333-1000', 'METRÔ',
        'RIO DE JANEIRO', 'BRASILEIRA', 'CASADO', 1, '3º GRAU', 'MEC-4455', 610, 2010, NULL, 8.5, 9, '0',
        8.75, '12/2012', '2013-02-01', 'PROFESSORA'),
       ('100200301', 2, 'JOÃO PEDRO MARTINS', 'JOAO_PEDRO', '23456', '002', 'A', 'CEN', 'M', '1990-09-30',
        'AV. RIO BRANCO, 120', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20090-003', '(21) 3333-2000', 'ÔNIBUS',
        'NITERÓI', 'BRASILEIRA', 'SOLTEIRO', 0, '3º GRAU', NULL, NULL, NULL, 7, 8, 8.5, NULL,
        7.83, '06/2015', '2016-03-01', 'PROFESSOR'),
       (NULL, 3, 'MARIA FERNANDA LIMA', 'MARIA_FERNANDA', NULL, NULL, 'P', NULL, 'F', '1995-01-20',
        'RUA DA CARIOCA, 8', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20050-008', '(21) 98888-3000', NULL,
        'RIO DE JANEIRO', 'BRASILEIRA', 'SOLTEIRO', 0, '3º GRAU', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL);

INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_PRO', 3)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = GREATEST(dbo.TbCtrSequencia.Num_Seq, 3);

INSERT INTO dbo.TbProfIdioma (Cod_Idi, Cod_Pro) VALUES ('I', 1), ('E', 1), ('I', 2);
INSERT INTO dbo.TbDiplomas (Dsc_Dpl, Cod_Pro, Cod_Dpl) VALUES ('LETRAS PORTUGUÊS-INGLÊS', 1, 1), ('CPE', 1, 2);
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_DPL', 2) ON CONFLICT (Nom_Seq) DO NOTHING;
INSERT INTO dbo.TbProfNiv (Num_Per, Cod_Cur, Num_Niv, Cod_Pro) VALUES
    (dbo.FnPeriodoDemo(0), 1, 1, 1), (dbo.FnPeriodoDemo(0), 1, 2, 1), ('9999/9', 3, 1, 1), (dbo.FnPeriodoDemo(0), 2, 1, 2);
INSERT INTO dbo.TbPromoProf (Dat_Prm, Let, Cod_Pro) VALUES ('2013-02-01', 'A', 1), ('2018-03-01', 'C', 1),
                                                          ('2016-03-01', 'A', 2);
INSERT INTO dbo.TbDspTurProf (Num_Per, Cod_Pro, Flg_Seg, Flg_Ter, Flg_Qua, Flg_Qui, Flg_Sex, Flg_Sab) VALUES
    (dbo.FnPeriodoDemo(0), 1, '01', '67', '01', '67', '', '01'),
    (dbo.FnPeriodoDemo(0), 2, '345', '345', '345', '345', '345', '');

-- The first teacher's program user, in the administrators' group of the demo.
INSERT INTO dbo.TbUsuarios (Cod_Usu, Cod_Grp, Cod_Pro, Nom_Usu, Dsc_Snh, Flg_Sit)
SELECT (SELECT Seq FROM dbo.SpCalculaSequencia('Cod_Usu', 'S')), 1, 1, 'CARLA_SOUZA', crypt('KNLD02', gen_salt('bf')), 'A';
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'CARLA_SOUZA') THEN
        SET LOCAL password_encryption = 'scram-sha-256';
        -- Logins belong to the whole cluster: another demo database built at the same moment may create it first.
        BEGIN
            CREATE ROLE "CARLA_SOUZA" LOGIN PASSWORD 'KNLD02' IN ROLE "Usuarios";
        EXCEPTION WHEN duplicate_object OR unique_violation THEN
            NULL;
        END;
    END IF;
END
$$;

-- Teachers for substitution in the current period.
INSERT INTO dbo.TbDspProf (Num_Per, Cod_Pro, Flg_Seg, Flg_Ter, Flg_Qua, Flg_Qui, Flg_Sex, Flg_Sab, Flg_PX, Flg_QB) VALUES
    (dbo.FnPeriodoDemo(0), 2, 'MN', 'N', 'MN', 'N', '', 'M', 'S', 'N'),
    (dbo.FnPeriodoDemo(0), 3, 'MTN', 'MTN', '', '', 'T', '', 'N', 'N');
