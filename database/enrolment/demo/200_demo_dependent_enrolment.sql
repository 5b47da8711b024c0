-- A dependent enrolment ("MD") on the demo branch: IVAN MORAES still owes the single instalment of his enrolment
-- of the previous period, so his current one, whose first instalment was exempted, counts as enrolled depending on
-- that other period's open record (Flg_MatDep "O").
INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul,
                          Dat_PriAul, Dat_UltAul, Sal_MesInt, Sal_PriAul, Num_Itv, Sgl_Uni, Cod_UF)
VALUES (dbo.FnPeriodoDemo(-1), 1, 1, 1, 1, 15, '08:00', '09:30', '246', dbo.FnDiaAulaDemo(dbo.FnInicioPeriodoDemo(-1), '246', 1),
        dbo.FnDiaAulaDemo(dbo.FnFimPeriodoDemo(-1), '246', -1), 0, 0, 0, 'CEN', 'RJ');

INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Nom_Pai, Nom_Mae, Flg_Res,
                          End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Dat_Cri)
VALUES (9, 'IVAN MORAES', 'M', '2000-05-12', 'CEN', 'A', '(21) 2555-0109', 'OTÁVIO MORAES', 'HELENA MORAES', 'A',
        'RUA PAISSANDU, 88', 'FLAMENGO', 'RIO DE JANEIRO', 'RJ', '22210-080', dbo.FnInicioPeriodoDemo(-1) - 13);

INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Dat_ValPreMat,
                             Pla_Pgto, Dsc_TPM, Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen)
VALUES (dbo.FnPeriodoDemo(-1), 1, 1, 1, 9, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(-1) - 3, 1, '1 x 1500,00', 0, 0, 0, 0, 'N', 'PA'),
       (dbo.FnPeriodoDemo(0), 1, 2, 2, 9, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 3, '3 x 550,00', 0, 0, 0, 0, 'N', 'PA');
UPDATE dbo.TbFF SET Dat_Ven = dbo.FnInicioPeriodoDemo(-1) WHERE Num_Per = dbo.FnPeriodoDemo(-1) AND Cod_Alu = 9;
UPDATE dbo.TbMatricula SET Flg_Mat = 'MP', Dat_ValPreMat = NULL, Flg_Apr = 'S' WHERE Num_Per = dbo.FnPeriodoDemo(-1) AND Cod_Alu = 9;

INSERT INTO dbo.TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus, Dat_Ise, Cod_Usu)
VALUES (dbo.FnPeriodoDemo(0), 9, 1, 2, 2, 3, 1, 'ACORDO DA DIREÇÃO', dbo.FnInicioPeriodoDemo(0), 1);
UPDATE dbo.TbFF SET Cod_Bxa = (SELECT Cod_BxaIse FROM dbo.TbParametros LIMIT 1)
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 9 AND Num_Par = 1;
UPDATE dbo.TbMatricula SET Flg_Mat = 'MD', Flg_MatDep = 'O', Dat_ValPreMat = NULL
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 9;
UPDATE dbo.TbMatricula SET Dsc_TPM = dbo.FnDscTPM(Num_Per, Cod_Cur, Num_Niv, Pla_Pgto, Per_Des, Per_DesAdc1, Per_DesAdc2,
                                                  Per_DesAdc3)
 WHERE Cod_Alu = 9;

INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_ALU', 9)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);
