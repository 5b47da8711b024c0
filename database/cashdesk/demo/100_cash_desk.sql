-- The demo branch's cash desk: every cash operation books to accounts of the branch's chart, the supervisor
-- is a cashier with a salary-advance account, and yesterday's closed bulletin, with cheques of every kind,
-- waits to be incorporated into the first bulletin opened today.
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

INSERT INTO dbo.TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta, Dat_Cri, Dat_Fec, Vlr_Sld, Vlr_SldAnt, Vlr_Din, Vlr_Chq, Vlr_ChqDev)
VALUES ('CEN', 1, current_date - 1, 'F', current_date - 1 + time '08:00', current_date - 1 + time '19:00',
        590.00, 0, 350.00, 180.00, 60.00);
INSERT INTO dbo.TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Vlr_SldDin,
                       Vlr_SldChqDep, Vlr_SldChqDev, Vlr_SldTot, Num_AutUlt)
VALUES ('CEN', 1, 1, current_date - 1, 1, 'F', 'N', 0, 350.00, 180.00, 60.00, 590.00, 6);
INSERT INTO dbo.TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu, Tip_Alu, Flg_Rec)
VALUES ('CEN', 1, 1, 350.00, 0, '1.3.1.01', 'RECEBIMENTO DE MENSALIDADE NF No.  101 ', NULL, 'MARIANA COSTA', 'O', 'N'),
       ('CEN', 1, 2, 100.00, 0, '1.3.1.01', 'RECEBIMENTO DE MENSALIDADE NF No.  102 ', NULL, 'PAULO MENDES', 'O', 'N'),
       ('CEN', 1, 3, 80.00, 0, '1.3.1.01', 'RECEBIMENTO DE MENSALIDADE NF No.  103 ', NULL, 'LÚCIA FARIAS', 'O', 'N'),
       ('CEN', 1, 4, 120.00, 0, '1.3.1.01', 'RECEBIMENTO DE MENSALIDADE NF No.  104 ', NULL, 'JORGE ALVES', 'O', 'N'),
       ('CEN', 1, 5, 0, 120.00, '1.1.1.02', 'DEPÓSITO PARA DG/BANCO', NULL, NULL, NULL, 'N'),
       ('CEN', 1, 6, 60.00, 0, '1.1.1.03', 'CHEQUE DEVOLVIDO No. 000451  BCO  341  AG  0912 ', NULL, 'ROBERTO LIMA', 'O', 'N');

-- A cheque to deposit, a pre-dated one, one deposited in a batch, and one returned by the bank.
INSERT INTO dbo.TbLoteDepChq (Num_Lot, Sgl_Uni, Num_BCX, Vlr_Dep, Dat_Lot, Cod_Usu)
VALUES (1, 'CEN', 1, 120.00, current_date - 1, 1);
INSERT INTO dbo.TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Dat_Dep,
                           Cod_Alu, Nom_Alu, Num_Lot)
VALUES ('CEN', 1, '001', '3021', '45678-9', '000812', 100.00, 'A', 'N', NULL, NULL, 'PAULO MENDES', NULL),
       ('CEN', 1, '237', '0455', '10203-4', '000077', 80.00, 'A', 'P', current_date + 30, NULL, 'LÚCIA FARIAS', NULL),
       ('CEN', 1, '104', '1290', '778899-0', '001540', 120.00, 'D', 'N', NULL, NULL, 'JORGE ALVES', 1),
       ('CEN', 1, '341', '0912', '55443-2', '000451', 60.00, 'E', 'D', NULL, NULL, 'ROBERTO LIMA', NULL);

-- The counters go on after the demo rows.
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('NUM_CCF', 1), ('NUM_BCX', (SELECT max(Num_BCX) FROM dbo.TbBCX)), ('NUM_LOT', 1)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);
