-- The demo branch's teacher expense bases, its special course, the certificate templates of the adults'
-- levels, and an extra activity (theatre on Saturdays) with its extra lessons, one of them confirmed.
INSERT INTO dbo.TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES
    (4, 'I', 'ATV', 'ATIVIDADES EXTRAS', 'A', 'E', 4);
INSERT INTO dbo.TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (4, 1, 20, 'TEATRO', 'A', 'TEATRO');
UPDATE dbo.TbCtrSequencia SET Num_Seq = GREATEST(Num_Seq, 4) WHERE Nom_Seq = 'COD_CUR';

INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul,
                          Dat_PriAul, Dat_UltAul, Sal_MesInt, Sal_PriAul, Num_Itv, Sgl_Uni, Cod_UF)
VALUES (dbo.FnPeriodoDemo(0), 4, 1, 1, 5, 12, '16:00', '17:30', '7', dbo.FnDiaAulaDemo(dbo.FnInicioPeriodoDemo(0), '7', 1),
        dbo.FnDiaAulaDemo(dbo.FnFimPeriodoDemo(0), '7', -1), 0, 0, 0, 'CEN', 'RJ');
-- The first three Saturdays of the class.
INSERT INTO dbo.TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt)
SELECT t.Num_Per, t.Cod_Cur, t.Num_Niv, t.Num_Tur, t.Dat_PriAul + v.Dias, v.Cod_Pro, v.Flg_Pgt
  FROM dbo.TbTurmas t
 CROSS JOIN (VALUES (0, 1, 'S'), (7, 1, 'N'), (14, 2, 'N')) AS v (Dias, Cod_Pro, Flg_Pgt)
 WHERE t.Num_Per = dbo.FnPeriodoDemo(0) AND t.Cod_Cur = 4;

INSERT INTO dbo.TbDespProfCurReg (Cod_Cur, Num_Niv, Let, Fxa_Ini, Fxa_Fim, Vlr_TotPer) VALUES
    (1, 1, 'A', 1, 8, 1800.00),
    (1, 1, 'A', 9, 15, 2400.00),
    (1, 1, 'B', 1, 8, 2100.00),
    (1, 1, 'B', 9, 15, 2750.00),
    (1, 2, 'A', 1, 12, 2050.00),
    (2, 1, 'A', 1, 10, 1900.00);
INSERT INTO dbo.TbDespProfCurRev (Let, Vlr_Hor) VALUES ('A', 28.50), ('B', 32.00), ('C', 36.40);

INSERT INTO dbo.TbCurEsp (Cod_Cur) VALUES (4);

INSERT INTO dbo.TbCertificados (Cod_Cur, Num_Niv, Arq_PrmSemMld, Arq_PrmComMld, Arq_PrmSemMld_WXP, Arq_PrmComMld_WXP,
                                Arq_ConSemMld, Arq_ConComMld, Arq_ConSemMld_WXP, Arq_ConComMld_WXP) VALUES
    (1, 1, 'promocao_adu.odt', 'promocao_adu_moldura.odt', 'promocao_adu_xp.odt', 'promocao_adu_moldura_xp.odt',
     'conclusao_adu.docx', 'conclusao_adu_moldura.docx', 'conclusao_adu_xp.docx', 'conclusao_adu_moldura_xp.docx'),
    (1, 2, 'promocao_adu.odt', 'promocao_adu_moldura.odt', NULL, NULL,
     'conclusao_adu.docx', 'conclusao_adu_moldura.docx', NULL, NULL);
UPDATE dbo.TbParametros SET Vrs_WinImpCtf = '9X' WHERE Vrs_WinImpCtf IS NULL;
