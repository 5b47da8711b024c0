-- The demo branch's courses and levels, its periods of 2026 with the course line's pseudo-period, and the
-- days without class of the current period.
INSERT INTO dbo.TbCDM (Cod_CDM, Dsc_CDM) VALUES (1, '(MPE + MPO + FE + FO) / 4');

INSERT INTO dbo.TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES
    (1, 'I', 'ADU', 'INGLÊS PARA ADULTOS', 'A', 'R', 1),
    (2, 'E', 'ESP', 'ESPANHOL', 'A', 'R', 2),
    (3, 'I', 'LV', 'ENGLISH IN YOUR LIRVANE', 'A', 'F', 3);

INSERT INTO dbo.TbNiveis (Cod_Cur, Num_Niv, Cod_CDM, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni, Tip_PrvMP, Tip_PrvFP,
                          Num_PrvPer, Not_Apr, iQtdLicLV) VALUES
    (1, 1, 1, 1, 'CW1 TB1', 'A', 'ADU1', 'S', 'Escrita', 'Escrita e Oral', 2, 7, NULL),
    (1, 2, 1, 2, 'CW2 TB2', 'A', 'ADU2', 'S', 'Escrita', 'Escrita e Oral', 2, 7, NULL),
    (2, 1, 1, 3, 'ESP1', 'A', 'ESP1', 'S', 'Oral', 'Escrita e Oral', 2, 7, NULL),
    (3, 1, NULL, 10, 'LV1', 'A', 'LV1', 'S', NULL, NULL, 0, 7, 20),
    (3, 2, NULL, 11, 'LV2', 'A', 'LV2', 'S', NULL, NULL, 0, 7, 20);

-- New courses take their codes after the delivered ones.
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_CUR', 3);

INSERT INTO dbo.TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES
    ('2026/1', '2026-01-05', '2026-02-13'),
    ('2026/2', '2026-02-23', '2026-07-03'),
    ('2026/3', '2026-08-03', '2026-12-11'),
    ('9999/9', '2026-01-05', '2026-12-18');

INSERT INTO dbo.TbDatSemAula (Num_Per, Dat_SemAul) VALUES
    ('2026/3', '2026-09-07'),
    ('2026/3', '2026-10-12');

-- The branch's wildcard classes of the course line: class 1 of each level, every day, no room.
INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Flg_DiaAul, Dat_PriAul, Dat_UltAul,
                          Num_VagDsp, Sgl_Uni, Cod_UF)
SELECT '9999/9', n.Cod_Cur, n.Num_Niv, 1, NULL, 0, '1234567', p.Dat_PriAul, p.Dat_UltAul, 0, 'CEN', 'RJ'
FROM dbo.TbNiveis n
JOIN dbo.TbCursos c ON c.Cod_Cur = n.Cod_Cur AND c.Tip_Cur = 'F'
JOIN dbo.TbPeriodos p ON p.Num_Per = '9999/9';
