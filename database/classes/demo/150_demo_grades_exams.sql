-- The demo branch's grades and exams of the current period: the teachers' courses QVDD, QVLG and QVAACS with a
-- class each and their marks, marks in the regular classes (their CDMs still open; averages are brought up to
-- date when a CDM is opened), certificate templates for the levels, the exam control sheet of ADU class 1 and
-- oral-exam minutes of each type.
INSERT INTO dbo.TbCDM (Cod_CDM, Dsc_CDM) VALUES (22, '(MEDTRA + MPE + FE) / 3') ON CONFLICT DO NOTHING;

INSERT INTO dbo.TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES
    (22, 'I', 'QVDD', 'QV - DIDÁTICA', 'A', 'R', 22),
    (23, 'I', 'QVLG', 'QV - LÍNGUA', 'A', 'R', 23),
    (24, 'I', 'QVAACS', 'QV - AACS', 'A', 'R', 24);
UPDATE dbo.TbCtrSequencia SET Num_Seq = greatest(Num_Seq, 24) WHERE Nom_Seq = 'COD_CUR';

INSERT INTO dbo.TbNiveis (Cod_Cur, Num_Niv, Cod_CDM, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni, Num_PrvPer, Not_Apr) VALUES
    (22, 1, NULL, 22, 'QVDD1', 'A', 'QVDD 1', 'S', 1, 7),
    (23, 1, 22, 23, 'QVLG1', 'A', 'QVLG 1', 'S', 2, 7),
    (24, 1, 22, 24, 'QVAACS1', 'A', 'QVAACS 1', 'S', 2, 7);

INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul,
                          Dat_PriAul, Dat_UltAul, Sal_MesInt, Sal_PriAul, Num_Itv, Sgl_Uni, Cod_UF)
SELECT dbo.FnPeriodoDemo(0), c.Cod_Cur, 1, 1, 2, 12, '08:00'::time, '12:00'::time, '7',
       dbo.FnDiaAulaDemo(dbo.FnInicioPeriodoDemo(0), '7', 1), dbo.FnDiaAulaDemo(dbo.FnFimPeriodoDemo(0), '7', -1), 0, 0, 0,
       'CEN', 'RJ'
  FROM (VALUES (22), (23), (24)) c (Cod_Cur);

-- The teachers' course: three teachers of the branch's students, with their marks; one row still open in each.
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Via_HE,
                             Not_DID, Not_CompAR, Not_LGP, Not_ClassPart, Not_ILP, Not_ASS, Not_TermPaper, Not_MPE, Not_FE)
VALUES (dbo.FnPeriodoDemo(0), 22, 1, 1, 1, 'F', 'CEN', 'MP', 'N', 8.5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
       (dbo.FnPeriodoDemo(0), 22, 1, 1, 6, 'F', 'CEN', 'MP', 'N', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
       (dbo.FnPeriodoDemo(0), 23, 1, 1, 1, 'F', 'CEN', 'MP', 'N', NULL, 8, 9, 8.5, NULL, NULL, NULL, 8, 9.5),
       (dbo.FnPeriodoDemo(0), 23, 1, 1, 6, 'F', 'CEN', 'MP', 'N', NULL, 6, 7, NULL, NULL, NULL, NULL, 6.5, NULL),
       (dbo.FnPeriodoDemo(0), 24, 1, 1, 2, 'F', 'CEN', 'MP', 'N', NULL, NULL, NULL, 7, 8, 7.5, 9, 8, 8.5),
       (dbo.FnPeriodoDemo(0), 24, 1, 1, 8, 'F', 'CEN', 'MP', 'N', NULL, NULL, NULL, 5, 6, NULL, 6, 5.5, NULL);

-- The regular classes: mid-period marks given, the finals still to come; ADU 2 complete.
UPDATE dbo.TbMatricula SET Not_MPE = 6.5, Not_MPO = 8, Num_Fal = 2 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Cur = 1
   AND Num_Niv = 1 AND Num_Tur = 1 AND Cod_Alu = 1;
UPDATE dbo.TbMatricula SET Not_MPE = 5, Not_NovMPE = 7.5, Not_MPO = 7, Num_Fal = 0 WHERE Num_Per = dbo.FnPeriodoDemo(0)
   AND Cod_Cur = 1 AND Num_Niv = 1 AND Num_Tur = 1 AND Cod_Alu = 2;
UPDATE dbo.TbMatricula SET Not_MPE = 8, Not_MPO = 9, Not_FE = 8.5, Not_FO = 9, Num_Fal = 1
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Cur = 1 AND Num_Niv = 2 AND Num_Tur = 1 AND Cod_Alu = 4;

-- The templates beside the program (certificado_qv.odt and .docx), for every type of these levels.
INSERT INTO dbo.TbCertificados (Cod_Cur, Num_Niv, Arq_PrmSemMld, Arq_PrmComMld, Arq_PrmSemMld_WXP, Arq_PrmComMld_WXP,
                                Arq_ConSemMld, Arq_ConComMld, Arq_ConSemMld_WXP, Arq_ConComMld_WXP)
SELECT c.Cod_Cur, c.Num_Niv, 'certificado_qv.docx', 'certificado_qv.odt', 'certificado_qv.docx', 'certificado_qv.odt',
       'certificado_qv.docx', 'certificado_qv.odt', 'certificado_qv.docx', 'certificado_qv.odt'
  FROM (VALUES (22, 1), (23, 1), (24, 1), (1, 3), (5, 1)) c (Cod_Cur, Num_Niv)
ON CONFLICT (Cod_Cur, Num_Niv) DO NOTHING;

-- The exam control sheet of ADU class 1: written exercises and listening practice, the exercises met by the first
-- student (whose payment condition the refresh then decides) and not by the second.
INSERT INTO dbo.TbFCE (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_TipLic, Num_Lic, Not_Lic, Flg_Lic)
SELECT dbo.FnPeriodoDemo(0), 1, 1, 1, a.Cod_Alu, k.Tipo, l.Num,
       CASE WHEN k.Tipo = 'E' THEN 6 + (a.Cod_Alu + l.Num) % 4 END,
       CASE WHEN k.Tipo = 'L' THEN CASE WHEN (a.Cod_Alu + l.Num) % 3 = 0 THEN 'N' ELSE 'S' END END
  FROM (VALUES (1), (2)) a (Cod_Alu), (VALUES ('E'), ('L')) k (Tipo), generate_series(1, 4) l (Num);
UPDATE dbo.TbMatricula M SET Not_MedLic = (SELECT avg(F.Not_Lic) FROM dbo.TbFCE F WHERE F.Num_Per = M.Num_Per
       AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu
       AND F.Flg_TipLic = 'E'),
       Flg_ExeMP = CASE M.Cod_Alu WHEN 1 THEN 'S' ELSE 'N' END, Flg_PlnMP = CASE M.Cod_Alu WHEN 1 THEN NULL ELSE 'N' END
 WHERE M.Num_Per = dbo.FnPeriodoDemo(0) AND M.Cod_Cur = 1 AND M.Num_Niv = 1 AND M.Num_Tur = 1 AND M.Cod_Alu IN (1, 2);

-- Oral-exam minutes of ADU class 1, one of each type, a week apart before today.
INSERT INTO dbo.TbPrvOral (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_TipPrv, Dat_Prv, Nom_Exa)
SELECT dbo.FnPeriodoDemo(0), 1, 1, 1, t.Tipo, current_date - 7 * t.Tipo::int, 'PROF. DEMO'
  FROM (VALUES ('1'), ('2'), ('3')) t (Tipo);
INSERT INTO dbo.TbAtaPrvOral (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_TipPrv, Dat_Prv, Cod_Alu, Not_Lei, Not_Med)
SELECT P.Num_Per, P.Cod_Cur, P.Num_Niv, P.Num_Tur, P.Flg_TipPrv, P.Dat_Prv, a.Cod_Alu,
       CASE P.Flg_TipPrv WHEN '1' THEN 15 + a.Cod_Alu WHEN '2' THEN 70 + 5 * a.Cod_Alu END,
       CASE WHEN P.Flg_TipPrv = '2' THEN (70 + 5 * a.Cod_Alu + 80 + 90) / 3.0 END
  FROM dbo.TbPrvOral P, (VALUES (1), (2)) a (Cod_Alu)
 WHERE P.Num_Per = dbo.FnPeriodoDemo(0) AND P.Cod_Cur = 1 AND P.Num_Niv = 1 AND P.Num_Tur = 1;
INSERT INTO dbo.TbNotPegPO (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_TipPrv, Dat_Prv, Cod_Alu, Num_Peg, Not_Peg)
SELECT A.Num_Per, A.Cod_Cur, A.Num_Niv, A.Num_Tur, A.Flg_TipPrv, A.Dat_Prv, A.Cod_Alu, q.Num,
       CASE A.Flg_TipPrv WHEN '2' THEN 80 + 10 * (q.Num - 1) ELSE 3 + (A.Cod_Alu + q.Num) % 3 END
  FROM dbo.TbAtaPrvOral A
 CROSS JOIN LATERAL generate_series(1, CASE A.Flg_TipPrv WHEN '1' THEN 8 WHEN '2' THEN 2 ELSE 20 END) q (Num)
 WHERE A.Num_Per = dbo.FnPeriodoDemo(0) AND A.Cod_Cur = 1;
