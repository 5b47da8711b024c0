-- The demo teachers' other lists: stays abroad, experience, methodology courses, branches of interest,
-- evaluations, course-line availability and the course-line level of the second teacher; their counters go on
-- from the codes used here.
INSERT INTO dbo.TbCurExtProf (Dsc_Pais, Dur, Ano, Dsc_Cet, Cod_CurExt, Cod_Pro) VALUES
    ('INGLATERRA', '3 MESES', 2011, 'CAE', 1, 1),
    ('ESTADOS UNIDOS', '45 DIAS', 2014, 'INTERCÂMBIO', 2, 2);
INSERT INTO dbo.TbExpeProf (Nom_Emp, Dsc_Fun, Dat_Ini, Dat_Fim, Cod_ExpPro, Cod_Pro) VALUES
    ('COLÉGIO SÃO BENTO', 'PROFESSORA DE INGLÊS', '2008-02-01', '2012-12-20', 1, 1),
    ('CURSO LÍNGUAS VIVAS', 'PROFESSOR DE ESPANHOL', '2013-03-01', NULL, 2, 2);
INSERT INTO dbo.TbCurMetProf (Nom_Cur, Dsc_Niv, Dat_Cur, Cod_CurMet, Cod_Pro) VALUES
    ('METODOLOGIA COMUNICATIVA', 'AVANÇADO', '2013-01-15', 1, 1),
    ('ENSINO PARA ADULTOS', 'BÁSICO', '2016-02-10', 2, 2);
INSERT INTO dbo.TbProfUni (Cod_Pro, Sgl_Uni) VALUES (1, 'CEN'), (2, 'CEN'), (3, 'CEN');
INSERT INTO dbo.TbAvalProf (Nom_Avl, Dat_Avl, Dsc_Met, Dsc_CtrCla, Cod_CurAss, Num_NivAss, Cod_CurMax, Num_NivMax,
                            Cod_Avl, Cod_Pro) VALUES
    ('DIRETORA DEMONSTRAÇÃO', '2025-05-20', 'MUITO BOA', 'ÓTIMO', 1, 2, 3, 2, 1, 1),
    ('DIRETORA DEMONSTRAÇÃO', '2025-06-03', 'BOA', 'BOM', 2, 1, 1, 2, 2, 2);
INSERT INTO dbo.TbDspProfLV (Cod_Pro, iDiaSem, dHorIni, dHorFim) VALUES
    (1, 1, '18:00', '19:00'), (1, 1, '19:00', '20:00'), (1, 3, '18:00', '19:00'), (2, 6, '09:00', '10:00');
INSERT INTO dbo.TbProfNiv (Num_Per, Cod_Cur, Num_Niv, Cod_Pro) VALUES ('9999/9', 3, 2, 2);

INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES
    ('COD_CUREXT', 2), ('COD_EXPPRO', 2), ('COD_CURMET', 2), ('COD_AVL', 2)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = GREATEST(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);

-- The teachers of the current period's classes, within the levels and the availability they have.
UPDATE dbo.TbTurmas SET Cod_Pro = 1
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND (Cod_Cur, Num_Niv, Num_Tur) IN ((1, 1, 1), (1, 1, 2), (1, 2, 1));
UPDATE dbo.TbTurmas SET Cod_Pro = 2 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Cur = 2 AND Num_Niv = 1 AND Num_Tur = 1;
