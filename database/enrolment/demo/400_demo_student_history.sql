-- The complete record of two students. Luana Tavares has a school history (a past period at this branch, one at
-- branch NOR, one at another franchisee and a course-line level), what she paid in two calendar years and an
-- enrolment of the current period; Pedro Alves is a new student whose responsible is his aunt, for the parents'
-- meeting letter.
INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Tel_Tra, Nom_Pai, Nom_Mae,
                          Flg_Res, Nom_Res, Flg_SxoRes, Num_CPFRes, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res,
                          Tel_RsdRes, Email_Res, Email_Alu, Dat_Cri) VALUES
    (401, 'LUANA MARTINS TAVARES', 'F', '2008-07-21', 'CEN', 'A', '(21) 2555-0401', NULL, 'RICARDO TAVARES',
     'HELENA MARTINS TAVARES', 'M', NULL, NULL, '321.654.987-00', 'RUA PAISSANDU, 88', 'FLAMENGO', 'RIO DE JANEIRO',
     'RJ', '22210-080', '(21) 2555-0402', 'helena.tavares@exemplo.com.br', 'luana.tavares@exemplo.com.br',
     dbo.FnInicioPeriodoDemo(-2) - 20),
    (402, 'PEDRO HENRIQUE ALVES', 'M', '2012-02-11', 'CEN', 'A', '(21) 2555-0403', NULL, 'MÁRIO ALVES', 'SÔNIA ALVES',
     'O', 'CLÁUDIA ALVES', 'F', '456.789.123-11', 'RUA BAMBINA, 12', 'BOTAFOGO', 'RIO DE JANEIRO', 'RJ',
     '22251-050', '(21) 2555-0404', 'claudia.alves@exemplo.com.br', NULL, dbo.FnInicioPeriodoDemo(0) - 5);

-- History rows, as the school history records them (Via_HE 'S').
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Nom_Fra, Flg_Mat, Flg_Fec,
                             Flg_Apr, Not_MF, Cod_Coe, Num_Fal, Not_MPE, Not_MPO, Not_FE, Not_FO, Not_NovMPE,
                             Not_MedTra, Not_CCLSEsc, Not_CCLSOra, Via_HE) VALUES
    (dbo.FnPeriodoDemo(-2), 5, 1, 3, 401, 'Q', NULL, 'IDIOMAS ABC', 'MP', NULL, 'A', 8.25, 'B', 2, 8, 8.5, 7.5, 9, NULL,
     8, 7.5, 8, 'S'),
    (dbo.FnPeriodoDemo(-2), 1, 1, 2, 401, 'F', 'CEN', NULL, 'MP', 'CR', 'A', 7.5, 'B', 4, 6, 8, 7, 8, 7, 7, NULL, NULL, 'S'),
    (dbo.FnPeriodoDemo(-1), 1, 2, 1, 401, 'F', 'NOR', NULL, 'MT', NULL, NULL, NULL, '-', 1, 7.5, NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, 'S'),
    ('9999/9', 3, 1, 1, 401, 'F', 'CEN', NULL, 'MP', NULL, 'A', 9, '-', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, 'S');

-- What Luana paid in the last two calendar years.
INSERT INTO dbo.TbValorAcuPago (Num_Per, Cod_Alu, Cod_Usu, Vlr_Acu) VALUES
    (to_char(current_date - 365, 'YYYY') || '/1', 401, 1, 1450.00),
    (to_char(current_date - 365, 'YYYY') || '/2', 401, 1, 1375.50),
    (to_char(current_date, 'YYYY') || '/1', 401, 1, 960.00);

-- Both enrolled (pre-enrolment) in a Saturday class of the current period, with their instalments.
INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul,
                          Dat_PriAul, Dat_UltAul, Sal_MesInt, Sal_PriAul, Num_Itv, Sgl_Uni, Cod_UF) VALUES
    (dbo.FnPeriodoDemo(0), 1, 3, 40, 1, 10, '09:00', '11:30', '7', dbo.FnDiaAulaDemo(dbo.FnInicioPeriodoDemo(0), '7', 1),
     dbo.FnDiaAulaDemo(dbo.FnFimPeriodoDemo(0), '7', -1), 0, 0, 0, 'CEN', 'RJ');
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Dat_ValPreMat,
                             Pla_Pgto, Dsc_TPM, Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen) VALUES
    (dbo.FnPeriodoDemo(0), 1, 3, 40, 401, 'F', 'CEN', 'PM', current_date + 6, 3, '', 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 1, 3, 40, 402, 'F', 'CEN', 'PM', current_date + 6, 5, '', 0, 0, 0, 0, 'N', 'PA');
UPDATE dbo.TbMatricula SET Dsc_TPM = dbo.FnDscTPM(Num_Per, Cod_Cur, Num_Niv, Pla_Pgto, Per_Des, Per_DesAdc1, Per_DesAdc2,
                                                  Per_DesAdc3)
 WHERE Cod_Alu IN (401, 402) AND Num_Per = dbo.FnPeriodoDemo(0);

-- The period's fine for the contract's clause.
UPDATE dbo.TbPeriodos SET Per_Mul = coalesce(Per_Mul, 2), Per_JurMor = coalesce(Per_JurMor, 0.033),
                          Num_DiaAtr = coalesce(Num_DiaAtr, 1)
 WHERE Num_Per = dbo.FnPeriodoDemo(0);
