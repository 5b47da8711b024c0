-- The demo branch's courses and levels (the English and Spanish levels the placement tables suggest among them),
-- its periods around the day the demo is built with the course line's pseudo-period, and the days without
-- class of the current period.
INSERT INTO dbo.TbCDM (Cod_CDM, Dsc_CDM) VALUES (1, '(MPE + MPO + FE + FO) / 4');

INSERT INTO dbo.TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES
    (1, 'I', 'ADU', 'INGLÊS PARA ADULTOS', 'A', 'R', 1),
    (2, 'E', 'ESP', 'ESPANHOL', 'A', 'R', 2),
    (3, 'I', 'LV', 'ENGLISH IN YOUR LIRVANE', 'A', 'F', 3),
    (5, 'I', 'TN', 'INGLÊS PARA ADOLESCENTES', 'A', 'R', 5);

INSERT INTO dbo.TbNiveis (Cod_Cur, Num_Niv, Cod_CDM, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni, Tip_PrvMP, Tip_PrvFP,
                          Num_PrvPer, Not_Apr, iQtdLicLV) VALUES
    (5, 1, 1, 1, 'TN1', 'A', 'TN 1', 'S', 'Escrita', 'Escrita e Oral', 2, 7, NULL),
    (5, 2, 1, 2, 'ADO1', 'A', 'ADO S 1', 'S', 'Escrita', 'Escrita e Oral', 2, 7, NULL),
    (1, 1, 1, 3, 'CW1 TB1', 'A', 'ADOW S 1', 'S', 'Escrita', 'Escrita e Oral', 2, 7, NULL),
    (1, 2, 1, 4, 'CW2 TB2', 'A', 'I ADOW S 1', 'S', 'Escrita', 'Escrita e Oral', 2, 7, NULL),
    (1, 3, 1, 5, 'CW3 TB3', 'A', 'SI ADOW 1', 'S', 'Escrita', 'Escrita e Oral', 2, 7, NULL),
    (2, 1, 1, 6, 'ESP1', 'A', 'ESP 1', 'S', 'Oral', 'Escrita e Oral', 2, 7, NULL),
    (3, 1, NULL, 10, 'LV1', 'A', 'E-LV 1', 'S', NULL, NULL, 0, 7, 20),
    (3, 2, NULL, 11, 'LV2', 'A', 'E-LV 2', 'S', NULL, NULL, 0, 7, 20);

-- New courses take their codes after the delivered ones.
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_CUR', 5);

-- Two earlier periods, the current one and the next; the course line's pseudo-period spans them all.
INSERT INTO dbo.TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul)
SELECT p.Num_Per, p.Dat_PriAul, p.Dat_UltAul FROM dbo.FnPeriodosDemo(current_date) p;
INSERT INTO dbo.TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul)
VALUES ('9999/9', dbo.FnInicioPeriodoDemo(-2), dbo.FnFimPeriodoDemo(1));

-- Two Mondays without class: one past, one to come.
INSERT INTO dbo.TbDatSemAula (Num_Per, Dat_SemAul) VALUES
    (dbo.FnPeriodoDemo(0), dbo.FnInicioPeriodoDemo(0) + 35),
    (dbo.FnPeriodoDemo(0), dbo.FnDiaAulaDemo(current_date + 21, '2', 1));

-- The branch's wildcard classes of the course line: class 1 of each level, every day, no room.
INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Flg_DiaAul, Dat_PriAul, Dat_UltAul,
                          Num_VagDsp, Sgl_Uni, Cod_UF)
SELECT '9999/9', n.Cod_Cur, n.Num_Niv, 1, NULL, 0, '1234567', p.Dat_PriAul, p.Dat_UltAul, 0, 'CEN', 'RJ'
FROM dbo.TbNiveis n
JOIN dbo.TbCursos c ON c.Cod_Cur = n.Cod_Cur AND c.Tip_Cur = 'F'
JOIN dbo.TbPeriodos p ON p.Num_Per = '9999/9';
