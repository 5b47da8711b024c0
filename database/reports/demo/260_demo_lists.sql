-- The demo's follow-up, audit and ZIZOV lists: two students of class ABC1.2 under follow-up (one with the secretary's
-- contact and the teacher's opinion), a class transfer inside the branch, and company authorisations for enrolled
-- students with the period's ZIZOV reports and the year's balance written.
UPDATE dbo.TbMatricula SET Flg_CAA = 'S', Flg_OriCAA = CASE Cod_Alu WHEN 450 THEN 'C' ELSE 'E' END
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Cur = 1 AND Num_Niv = 1 AND Num_Tur = 2 AND Cod_Alu IN (450, 452);
INSERT INTO dbo.TbRstControles (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Usu, Rst_Con, Dat_Con, Pac_Pro)
VALUES ('CAA', dbo.FnPeriodoDemo(0), 1, 1, 2, 450, 1, 'Mãe informada; acompanhará as tarefas de casa.',
        dbo.FnInicioPeriodoDemo(0) + 6, 'Participa mais nas aulas; ainda erra na escrita.');

INSERT INTO dbo.TbFTT (Num_Per, Cod_Alu, Cod_CurOri, Num_NivOri, Num_TurOri, Cod_CurDst, Num_NivDst, Num_TurDst, Cod_Usu,
                       Dat_Cri)
VALUES (dbo.FnPeriodoDemo(0), 452, 1, 1, 1, 1, 1, 2, 1, dbo.FnInicioPeriodoDemo(0) - 2 + time '11:15');

INSERT INTO dbo.TbZizovAM (Num_Per, Cod_AM, Cod_Cur, Cod_EmpZIZOV, Num_Niv, Sgl_Uni, Dat_AM, Cod_Alu, Nom_Alu, Flg_Pgt,
                           Per_Dsc, Dat_Mat, Nom_Emi)
SELECT dbo.FnPeriodoDemo(0), z.Cod_AM, 1, z.n, 1, 'CEN', dbo.FnInicioPeriodoDemo(0) - 6, z.Cod_Alu, A.Nom_Alu, z.Flg_Pgt, 0,
       dbo.FnInicioPeriodoDemo(0), 'SUPERVISOR'
  FROM (VALUES (3, 1, 450, 'S'), (4, 3, 452, 'A')) z(Cod_AM, n, Cod_Alu, Flg_Pgt)
  JOIN dbo.TbAlunos A ON A.Cod_Alu = z.Cod_Alu;
SELECT dbo.SpGeraRelZIZOV(dbo.FnPeriodoDemo(0));
SELECT dbo.SpGeraRelZIZOVBal(CAST(left(dbo.FnPeriodoDemo(0), 4) AS integer));
