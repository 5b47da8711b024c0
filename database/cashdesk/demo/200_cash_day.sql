-- The demo's cash days: two days ago a closed day with every kind of movement and cheque (the supervisor's
-- bulletin and the transfer it sent to CARLA_SOUZA's), and today two cashiers working in open bulletins, one of
-- them holding a returned cheque. The pre-dated cheques of the closed day wait for their dates, one of them
-- already sent to the bank.

-- A second cashier beside CARLA_SOUZA, each with a salary-advance account.
INSERT INTO dbo.TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt, Dsc_Cnt)
VALUES ('CEN', '1.1.1.06', 'ADIANTAMENTO - CARLA SOUZA', 'Faltas de caixa a descontar da operadora.'),
       ('CEN', '1.1.1.07', 'ADIANTAMENTO - RENATA DIAS', 'Faltas de caixa a descontar da operadora.');
UPDATE dbo.TbUsuarios SET Num_Cnt = '1.1.1.06' WHERE Nom_Usu = 'CARLA_SOUZA';
INSERT INTO dbo.TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit, Num_Cnt)
SELECT (SELECT Seq FROM dbo.SpCalculaSequencia('Cod_Usu', 'S')), 1, 'RENATA_DIAS', crypt('KNLD03', gen_salt('bf')), 'A',
       '1.1.1.07';
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'RENATA_DIAS') THEN
        SET LOCAL password_encryption = 'scram-sha-256';
        -- Logins belong to the whole cluster: another demo database built at the same moment may create it first.
        BEGIN
            CREATE ROLE "RENATA_DIAS" LOGIN PASSWORD 'KNLD03' IN ROLE "Usuarios";
        EXCEPTION WHEN duplicate_object OR unique_violation THEN
            NULL;
        END;
    END IF;
END
$$;

UPDATE dbo.TbOpeCaixa SET Dsc_His = 'TRANSFERÊNCIA <RC/PG> BCX <BCX>' WHERE Tip_Ope = 'TS';
UPDATE dbo.TbOpeCaixa SET Dsc_His = 'CHEQUE INCOBRÁVEL No.<CHQ> BCO <BCO> AG <AGC>' WHERE Tip_Ope = 'CI';
UPDATE dbo.TbOpeCaixa SET Dsc_His = 'SOBRA DE CAIXA EM <DATA>' WHERE Tip_Ope = 'CM';

-- The closed day: CCF 2, two days ago. Its figures are those the close stores: the bulletins' compositions
-- summed, the balance the day's credits less its debits.
INSERT INTO dbo.TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta, Dat_Cri, Dat_Fec, Vlr_Sld, Vlr_SldAnt, Vlr_Din, Vlr_Chq, Vlr_ChqDev)
VALUES ('CEN', 2, current_date - 2, 'F', current_date - 2 + time '08:00', current_date - 2 + time '19:30',
        403.00, 0, 333.00, 0, 70.00);
INSERT INTO dbo.TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Vlr_SldDin,
                       Vlr_SldChqDep, Vlr_SldChqDev, Vlr_SldTot)
VALUES ('CEN', 3, 2, current_date - 2, 1, 'F', 'S', 0, 303.00, 0, 70.00, 373.00),
       ('CEN', 4, 2, current_date - 2, (SELECT Cod_Usu FROM dbo.TbUsuarios WHERE Nom_Usu = 'CARLA_SOUZA'), 'F', 'S', 0,
        30.00, 0, 0, 30.00);

WITH M (Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Tip_Ope, Lado, Dsc_His, Nom_Alu) AS (VALUES
    (3, 1, 300.00, 0, 'RM', 'C', 'RECEBIMENTO DE MENSALIDADE NF No.  105 ', 'MARIANA COSTA'),
    (3, 2, 150.00, 0, 'RL', 'C', 'RECEBIMENTO DE LIVROS', 'PAULO MENDES'),
    (3, 3, 40.00, 0, 'RP', 'C', 'RECEBIMENTO DE OUTROS PRODUTOS', 'LÚCIA FARIAS'),
    (3, 4, 25.00, 0, 'RT', 'C', 'RECEBIMENTO DE TAXAS', 'JORGE ALVES'),
    (3, 5, 0, 40.00, 'PD', 'D', 'PAGAMENTOS DIVERSOS', NULL),
    (3, 6, 3.00, 0, 'CM', 'C', 'SOBRA DE CAIXA EM  ' || to_char(current_date - 2, 'DD/MM/YYYY') || '  TROCO', NULL),
    (3, 7, 0, 60.00, 'DD', 'D', 'DEPÓSITO PARA DG/BANCO', NULL),
    (3, 8, 0, 30.00, 'TS', 'D', 'TRANSFERÊNCIA  PG  BCX  4 ', NULL),
    (3, 9, 90.00, 0, 'CD', 'C', 'CHEQUE DEVOLVIDO No. 000900, 000901 ', NULL),
    (3, 10, 0, 20.00, 'CI', 'D', 'CHEQUE INCOBRÁVEL No. 000901  BCO  033  AG  0101 ', NULL),
    (3, 11, 0, 85.00, 'TC', 'D', 'TRANSFERIR CHEQUES PRÉ-DATADOS - FECHAR ACX BCX', NULL),
    (4, 1, 30.00, 0, 'TS', 'D', 'TRANSFERÊNCIA  RC  BCX  3 ', NULL))
INSERT INTO dbo.TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Nom_Alu, Tip_Alu, Flg_Rec)
SELECT 'CEN', M.Num_BCX, M.Num_Aut, M.Vlr_Cre, M.Vlr_Deb, C.Num_Cnt, M.Dsc_His, M.Nom_Alu,
       CASE WHEN M.Nom_Alu IS NOT NULL THEN 'O' END, 'N'
  FROM M CROSS JOIN LATERAL dbo.FnContaOperacao('CEN', M.Tip_Ope, M.Lado) C
 ORDER BY M.Num_BCX, M.Num_Aut;
UPDATE dbo.TbBCX B SET Num_AutUlt = (SELECT max(M.Num_Aut) FROM dbo.TbMovBcx M WHERE M.Sgl_Uni = B.Sgl_Uni AND M.Num_BCX = B.Num_BCX)
 WHERE B.Sgl_Uni = 'CEN' AND B.Num_BCX IN (3, 4);
INSERT INTO dbo.TbHistDifCaixa (Sgl_Uni, Num_BCX, Vlr_Dif, Flg_DebCre, Dsc_His) VALUES ('CEN', 3, 3.00, 'C', 'TROCO');

-- Its cheques: one deposited in a batch, the pre-dated ones out of the bulletin (one sent to the bank), and the
-- returned one still awaiting a solution.
INSERT INTO dbo.TbLoteDepChq (Num_Lot, Sgl_Uni, Num_BCX, Vlr_Dep, Dat_Lot, Cod_Usu)
VALUES (2, 'CEN', 3, 100.00, current_date - 2, 1);
INSERT INTO dbo.TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Dat_Dep,
                           Cod_Alu, Nom_Alu, Num_Lot, Dat_ChqPreEnvBco)
VALUES ('CEN', 3, '001', '3021', '45678-9', '000820', 100.00, 'D', 'N', NULL, NULL, 'MARIANA COSTA', 2, NULL),
       ('CEN', 3, '237', '0455', '10203-4', '000081', 50.00, 'D', 'P', current_date + 20, NULL, 'PAULO MENDES', NULL,
        current_date - 1),
       ('CEN', 3, '237', '0455', '10203-4', '000082', 35.00, 'D', 'P', current_date + 40, NULL, 'PAULO MENDES', NULL, NULL),
       ('CEN', 3, '033', '0101', '99887-1', '000900', 70.00, 'E', 'D', NULL, NULL, 'ANTÔNIO REIS', NULL, NULL);

-- Today: the day's CCF with CARLA_SOUZA's and RENATA_DIAS's bulletins open. CARLA holds a cheque to deposit, a
-- pre-dated one and a cheque the bank returned; RENATA received BRUNO COSTA LIMA's third instalment, its document
-- still to be emitted.
INSERT INTO dbo.TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta, Dat_Cri, Vlr_Sld, Vlr_SldAnt)
VALUES ('CEN', 3, current_date, 'A', current_date + time '08:00', 0, 0);
INSERT INTO dbo.TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Vlr_SldDin,
                       Vlr_SldChqDep, Vlr_SldChqDev, Vlr_SldTot)
SELECT 'CEN', 4 + n, 3, current_date, U.Cod_Usu, 'A', 'N', 0, 0, 0, 0, 0
  FROM (VALUES (1, 'CARLA_SOUZA'), (2, 'RENATA_DIAS')) AS X(n, Nom_Usu)
  JOIN dbo.TbUsuarios U ON U.Nom_Usu = X.Nom_Usu;
INSERT INTO dbo.TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Tip_Alu, Flg_Rec)
SELECT 'CEN', 5, 1, 45.00, 0, C.Num_Cnt, 'CHEQUE DEVOLVIDO No. 000333 ', NULL, 'N'
  FROM dbo.FnContaOperacao('CEN', 'CD', 'C') C;
UPDATE dbo.TbBCX SET Num_AutUlt = 1 WHERE Sgl_Uni = 'CEN' AND Num_BCX = 5;
SELECT dbo.FnDemoRecebeAoPreco('CEN', 6, current_date + time '09:40',
    ARRAY(SELECT f FROM dbo.TbFF f WHERE f.Num_Per = dbo.FnPeriodoDemo(0) AND f.Cod_Alu = 2 AND f.Num_Par = 3));
INSERT INTO dbo.TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Dat_Dep, Nom_Alu)
VALUES ('CEN', 5, '341', '0912', '55443-2', '000452', 50.00, 'A', 'N', NULL, 'ROBERTO LIMA'),
       ('CEN', 5, '341', '0912', '55443-2', '000453', 40.00, 'A', 'P', current_date + 15, 'ROBERTO LIMA'),
       ('CEN', 5, '104', '1290', '112233-4', '000333', 45.00, 'E', 'D', NULL, 'SÉRGIO NUNES');

INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('NUM_CCF', 3), ('NUM_BCX', 6), ('NUM_LOT', 2)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);
