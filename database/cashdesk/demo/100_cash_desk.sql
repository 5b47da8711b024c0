-- The demo branch's cash desk: every cash operation books to accounts of the branch's chart, the supervisor
-- is a cashier with a salary-advance account, and two students enrolled late pay their first instalments at the
-- desk on the demo's past cash days (200_cash_day.sql).
INSERT INTO dbo.TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt, Dsc_Cnt)
VALUES ('CEN', '1.1.1.05', 'ADIANTAMENTO DE SALÁRIOS', 'Faltas de caixa a descontar dos operadores.');
UPDATE dbo.TbUsuarios SET Num_Cnt = '1.1.1.05' WHERE Nom_Usu = 'SUPERVISOR';

-- The side an operation type leaves open books to the cash account.
UPDATE dbo.TbOpeCaixa
   SET Num_CntDeb = coalesce(Num_CntDeb, '1.1.1.01'),
       Num_CntCre = coalesce(Num_CntCre, '1.1.1.01'),
       Dsc_His = coalesce(Dsc_His, Dsc_Ope)
 WHERE Cod_Ope < 100;
UPDATE dbo.TbOpeCaixa SET Dsc_His = 'RECEBIMENTO DE MENSALIDADE NF No. <NF>' WHERE Tip_Ope = 'RM';
UPDATE dbo.TbOpeCaixa SET Dsc_His = 'DEPÓSITO PARA DG/BANCO' WHERE Tip_Ope = 'DD';
UPDATE dbo.TbOpeCaixa SET Dsc_His = 'CHEQUE DEVOLVIDO No.<CHQ> BCO <BCO> AG <AGC>' WHERE Tip_Ope = 'CD';

-- The branch's receipts numbered so far.
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('NUM_REC', 100)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);

INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Nom_Pai, Nom_Mae, Flg_Res,
                          End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Dat_Cri) VALUES
    (32, 'PAULO MENDES', 'M', '1994-07-21', 'CEN', 'A', '(21) 2555-0132', 'JOSÉ MENDES', 'CLARA MENDES', 'A',
     'RUA SENADOR VERGUEIRO, 140', 'FLAMENGO', 'RIO DE JANEIRO', 'RJ', '22230-001', current_date - 3),
    (33, 'LÚCIA FARIAS', 'F', '1999-03-02', 'CEN', 'A', '(21) 2555-0133', 'MÁRIO FARIAS', 'TERESA FARIAS', 'A',
     'RUA BENTO LISBOA, 51', 'CATETE', 'RIO DE JANEIRO', 'RJ', '22221-011', current_date - 3);
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, Dsc_TPM,
                             Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen) VALUES
    (dbo.FnPeriodoDemo(0), 1, 1, 1, 32, 'F', 'CEN', 'MP', 5, '5 x 315,00', 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 1, 1, 1, 33, 'F', 'CEN', 'MP', 5, '5 x 315,00', 0, 0, 0, 0, 'N', 'PA');
