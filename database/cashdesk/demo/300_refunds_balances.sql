-- What the refunds, the settlement and the audit find in the demo: HELENA CASTRO paid her first three
-- instalments and a fee at CARLA_SOUZA's desk today, a visitor from another branch and three other people paid
-- fees there too (the documents still to be emitted); HELENA owes 3 % of her level and OTÁVIO PRADO holds a credit
-- of 4 % of his; the operators' history holds a shortfall of CARLA's beside the supervisor's surplus of the closed day.
INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Nom_Pai, Nom_Mae, Flg_Res,
                          End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Dat_Cri) VALUES
    (30, 'HELENA CASTRO', 'F', '1996-02-11', 'CEN', 'A', '(21) 2555-0130', 'RUI CASTRO', 'MÔNICA CASTRO', 'A',
     'RUA PAISSANDU, 33', 'FLAMENGO', 'RIO DE JANEIRO', 'RJ', '22210-080', dbo.FnInicioPeriodoDemo(0) - 6),
    (31, 'OTÁVIO PRADO', 'M', '1993-10-05', 'CEN', 'A', '(21) 2555-0131', 'LUIZ PRADO', 'DORA PRADO', 'A',
     'RUA DO CATETE, 250', 'CATETE', 'RIO DE JANEIRO', 'RJ', '22220-001', dbo.FnInicioPeriodoDemo(0) - 6);
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, Dsc_TPM,
                             Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen) VALUES
    (dbo.FnPeriodoDemo(0), 1, 1, 1, 30, 'F', 'CEN', 'MP', 5, '5 x 315,00', 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 1, 2, 1, 31, 'F', 'CEN', 'MP', 5, '5 x 315,00', 0, 0, 0, 0, 'N', 'PA');

-- HELENA's receipt of today at 10:15 (instalments 1 to 3 at their price, paid partly with a cheque and a pre-dated
-- one), her second-call exam fee a second later, the visitor's declaration at 10:20, and the fees sold at the
-- counter to three other people: their documents wait to be emitted (the fiscal demo prints two of them as
-- coupons).
SELECT dbo.FnDemoRecebeAoPreco('CEN', 5, current_date + time '10:15',
    ARRAY(SELECT f FROM dbo.TbFF f WHERE f.Num_Per = dbo.FnPeriodoDemo(0) AND f.Cod_Alu = 30 AND f.Num_Par <= 3));
INSERT INTO dbo.TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Dat_Dep,
                           Cod_Alu, Nom_Alu)
VALUES ('CEN', 5, '341', '0912', '55443-2', '000452', 50.00, 'A', 'N', NULL, 30, 'HELENA CASTRO'),
       ('CEN', 5, '341', '0912', '55443-2', '000453', 40.00, 'A', 'P', current_date + 15, 30, 'HELENA CASTRO');
SELECT dbo.FnDemoRecebeTaxas('CEN', 5, current_date + time '10:15:01', '[{"Cod_Alu": 30, "Cod_Tax": 3, "Qtd": 1}]');
SELECT dbo.FnDemoRecebeTaxas('CEN', 5, current_date + time '10:20',
    '[{"Nom_Alu": "VISITANTE DA FILIAL NORTE", "Cod_Tax": 4, "Qtd": 1}]');
SELECT dbo.FnDemoRecebeTaxas('CEN', 5, current_date + time '11:05' + n * interval '10 minutes', t)
  FROM (VALUES (0, '[{"Nom_Alu": "BEATRIZ SOUZA", "Cod_Tax": 3, "Qtd": 1}]'::jsonb),
               (1, '[{"Nom_Alu": "RICARDO NUNES", "Cod_Tax": 2, "Qtd": 1}]'),
               (2, '[{"Nom_Alu": "FERNANDA ROCHA", "Cod_Tax": 4, "Qtd": 2}]')) AS X(n, t)
 ORDER BY n;

-- A debit and a credit carried on a level, settled on their own at the desk.
INSERT INTO dbo.TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) VALUES
    (dbo.FnPeriodoDemo(0), 30, 1, 1, 'D', 3),
    (dbo.FnPeriodoDemo(0), 31, 1, 2, 'C', 4);

-- A shortfall recorded on CARLA_SOUZA's bulletin of the closed day, beside the supervisor's surplus.
INSERT INTO dbo.TbHistDifCaixa (Sgl_Uni, Num_BCX, Vlr_Dif, Flg_DebCre, Dsc_His) VALUES ('CEN', 4, 2.50, 'D', 'FALTA NO FECHAMENTO');
