-- The demo's teacher expenses and pay bands: the theatre class pays its teacher by letter A, the regular-course
-- control of the current period is calculated for every language against the period before (each class's own
-- teacher as its trial teacher, one adults' class tried with teacher 2), and the current period has pay bands in
-- each language.
UPDATE dbo.TbTurmas SET Flg_PgtPro = 'S', Let_MedPro = 'A', Qtd_AulPvtPer = 16
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Cur = 4;

INSERT INTO dbo.TbDespProfCurRegTen (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro)
SELECT dbo.FnPeriodoDemo(0), T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Cod_Pro
  FROM dbo.FnTurmasCDP(dbo.FnPeriodoDemo(0)) T
ON CONFLICT DO NOTHING;
UPDATE dbo.TbDespProfCurRegTen X SET Cod_Pro = 2
 WHERE X.Num_Per = dbo.FnPeriodoDemo(0) AND X.Cod_Cur = 1 AND X.Num_Niv = 1
   AND X.Num_Tur = (SELECT min(Y.Num_Tur) FROM dbo.TbDespProfCurRegTen Y
                     WHERE Y.Num_Per = X.Num_Per AND Y.Cod_Cur = 1 AND Y.Num_Niv = 1);
SELECT Erro FROM dbo.SpGravaCDP(dbo.FnPeriodoDemo(0), dbo.FnPeriodoDemo(-1), dbo.FnFilialPropria(), NULL, NULL, NULL);

INSERT INTO dbo.TbFxaRemVar (Sgl_Uni, Num_Per, Cod_Idi, nIniFxa, nFimFxa, nVlrRem)
SELECT dbo.FnFilialPropria(), dbo.FnPeriodoDemo(0), I.Cod_Idi, F.Ini, F.Fim, F.Vlr
  FROM (VALUES ('I'), ('E'), ('P')) I(Cod_Idi)
 CROSS JOIN (VALUES (1, 10, 4.00), (11, 30, 6.50), (31, 999, 9.00)) F(Ini, Fim, Vlr);
