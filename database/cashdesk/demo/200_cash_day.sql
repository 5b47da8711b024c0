-- The demo's cash days: two closed days with every kind of movement and cheque (the supervisor's bulletins and
-- the transfer he sent to CARLA_SOUZA's), and today two cashiers working in open bulletins, one of them holding a
-- returned cheque. The pre-dated cheques of the closed days wait for their dates, one of them already sent to the
-- bank.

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

-- The closed days, each a CCF of the supervisor's bulletins whose receipts were printed as the branch's receipts
-- and which the desk's close closed (its pre-dated cheques taken out, the composition stored from the book):
-- two days ago CCF 2, where PAULO MENDES paid his first instalment and other people bought books, a backpack and
-- a declaration, with a surplus, a payment, a deposit, a transfer to CARLA_SOUZA's bulletin and two returned
-- cheques; yesterday CCF 1, where PAULO paid his second instalment and LÚCIA FARIAS her first, with a pre-dated
-- cheque, and more books were sold. Yesterday's bulletin waits to be incorporated into the first one opened today.
INSERT INTO dbo.TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta, Dat_Cri, Dat_Fec, Vlr_Sld, Vlr_SldAnt)
VALUES ('CEN', 2, current_date - 2, 'F', current_date - 2 + time '08:00', current_date - 2 + time '19:30', 0, 0),
       ('CEN', 1, current_date - 1, 'F', current_date - 1 + time '08:00', current_date - 1 + time '19:00', 0, 0);
INSERT INTO dbo.TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Num_AutUlt)
VALUES ('CEN', 3, 2, current_date - 2, 1, 'A', 'S', 0, 0),
       ('CEN', 4, 2, current_date - 2, (SELECT Cod_Usu FROM dbo.TbUsuarios WHERE Nom_Usu = 'CARLA_SOUZA'), 'A', 'S', 0, 0),
       ('CEN', 1, 1, current_date - 1, 1, 'A', 'N', 0, 0);

-- The receipts: PAULO's first instalment, JORGE ALVES's books and declaration and ANTÔNIO REIS's backpack two days
-- ago; PAULO's second instalment, LÚCIA's first and JORGE's next books yesterday. Each was printed as a receipt when
-- it was made.
SELECT dbo.FnDemoRecebeAoPreco('CEN', 3, current_date - 2 + time '09:10',
    ARRAY(SELECT f FROM dbo.TbFF f WHERE f.Num_Per = dbo.FnPeriodoDemo(0) AND f.Cod_Alu = 32 AND f.Num_Par = 1));
SELECT dbo.FnDemoVendeProdutos('CEN', 3, current_date - 2 + time '10:30',
    '[{"Nom_Alu": "JORGE ALVES", "Cod_Prd": "CW1", "Qtd": 1}, {"Nom_Alu": "JORGE ALVES", "Cod_Prd": "TB1", "Qtd": 1},
      {"Nom_Alu": "ANTÔNIO REIS", "Cod_Prd": "MOCHILA", "Qtd": 1}]');
SELECT dbo.FnDemoRecebeTaxas('CEN', 3, current_date - 2 + time '10:30:01',
    '[{"Nom_Alu": "JORGE ALVES", "Cod_Tax": 4, "Qtd": 1}]');
SELECT dbo.FnDemoRecebeAoPreco('CEN', 1, current_date - 1 + time '09:30',
    ARRAY(SELECT f FROM dbo.TbFF f WHERE f.Num_Per = dbo.FnPeriodoDemo(0)
                                     AND ((f.Cod_Alu = 32 AND f.Num_Par = 2) OR (f.Cod_Alu = 33 AND f.Num_Par = 1))));
SELECT dbo.FnDemoVendeProdutos('CEN', 1, current_date - 1 + time '11:45',
    '[{"Nom_Alu": "JORGE ALVES", "Cod_Prd": "CW2", "Qtd": 1}, {"Nom_Alu": "JORGE ALVES", "Cod_Prd": "TB2", "Qtd": 1}]');
SELECT dbo.FnDemoEmiteRecibos(ARRAY(SELECT N.Cod_NF FROM dbo.TbNFEmitida N WHERE N.Num_BCX IN (1, 3)
                                     ORDER BY N.Dat_Cri, N.Cod_NF));

-- The days' other movements: a payment, a surplus, deposits, the transfer to CARLA, the returned cheques and the
-- one written off.
SELECT dbo.FnLancaMovimento('CEN', M.Num_BCX, M.Vlr_Deb, M.Vlr_Cre, C.Num_Cnt, M.Dsc_His)
  FROM (VALUES (1, 3, 0, 40.00, 'PD', 'D', 'PAGAMENTOS DIVERSOS'),
               (2, 3, 3.00, 0, 'CM', 'C', 'SOBRA DE CAIXA EM  ' || to_char(current_date - 2, 'DD/MM/YYYY') || '  TROCO'),
               (3, 3, 0, 60.00, 'DD', 'D', 'DEPÓSITO PARA DG/BANCO'),
               (4, 3, 0, 30.00, 'TS', 'D', 'TRANSFERÊNCIA  PG  BCX  4 '),
               (5, 4, 30.00, 0, 'TS', 'D', 'TRANSFERÊNCIA  RC  BCX  3 '),
               (6, 3, 90.00, 0, 'CD', 'C', 'CHEQUE DEVOLVIDO No. 000900, 000901 '),
               (7, 3, 0, 20.00, 'CI', 'D', 'CHEQUE INCOBRÁVEL No. 000901  BCO  033  AG  0101 '),
               (8, 1, 0, 120.00, 'DD', 'D', 'DEPÓSITO PARA DG/BANCO'),
               (9, 1, 60.00, 0, 'CD', 'C', 'CHEQUE DEVOLVIDO No. 000451  BCO  341  AG  0912 '))
       AS M(n, Num_BCX, Vlr_Cre, Vlr_Deb, Tip_Ope, Lado, Dsc_His)
 CROSS JOIN LATERAL dbo.FnContaOperacao('CEN', M.Tip_Ope, M.Lado) C
 ORDER BY M.n;
INSERT INTO dbo.TbHistDifCaixa (Sgl_Uni, Num_BCX, Vlr_Dif, Flg_DebCre, Dsc_His) VALUES ('CEN', 3, 3.00, 'C', 'TROCO');

-- Their cheques: each day one deposited in a batch, PAULO's second one still to deposit, pre-dated ones (one of two
-- days ago since sent to the bank), and the returned ones still awaiting a solution.
INSERT INTO dbo.TbLoteDepChq (Num_Lot, Sgl_Uni, Num_BCX, Vlr_Dep, Dat_Lot, Cod_Usu)
VALUES (2, 'CEN', 3, 100.00, current_date - 2, 1),
       (1, 'CEN', 1, 120.00, current_date - 1, 1);
INSERT INTO dbo.TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Dat_Dep,
                           Cod_Alu, Nom_Alu, Num_Lot)
VALUES ('CEN', 3, '001', '3021', '45678-9', '000820', 100.00, 'D', 'N', NULL, 32, 'PAULO MENDES', 2),
       ('CEN', 3, '237', '0455', '10203-4', '000081', 50.00, 'A', 'P', current_date + 20, 32, 'PAULO MENDES', NULL),
       ('CEN', 3, '237', '0455', '10203-4', '000082', 35.00, 'A', 'P', current_date + 40, 32, 'PAULO MENDES', NULL),
       ('CEN', 3, '033', '0101', '99887-1', '000900', 70.00, 'E', 'D', NULL, NULL, 'ANTÔNIO REIS', NULL),
       ('CEN', 1, '001', '3021', '45678-9', '000812', 100.00, 'A', 'N', NULL, 32, 'PAULO MENDES', NULL),
       ('CEN', 1, '237', '0455', '10203-4', '000077', 80.00, 'A', 'P', current_date + 30, 33, 'LÚCIA FARIAS', NULL),
       ('CEN', 1, '104', '1290', '778899-0', '001540', 120.00, 'D', 'N', NULL, NULL, 'JORGE ALVES', 1),
       ('CEN', 1, '341', '0912', '55443-2', '000451', 60.00, 'E', 'D', NULL, NULL, 'ROBERTO LIMA', NULL);
SELECT dbo.FnFechaBCX('CEN', B.Num_BCX) FROM dbo.TbBCX B WHERE B.Sgl_Uni = 'CEN' AND B.Num_BCX IN (1, 3, 4) ORDER BY 1;
UPDATE dbo.TbCheques SET Dat_ChqPreEnvBco = current_date - 1 WHERE Sgl_Uni = 'CEN' AND Num_Chq = '000081';

-- Each day's figures as its close stores them, day by day: the balance of the closed day before plus the day's
-- credits less its debits, the composition its bulletins'.
DO $$
DECLARE
    k record;
BEGIN
    FOR k IN SELECT C.Num_CCF, C.Dat_CCF FROM dbo.TbCCF C WHERE C.Sgl_Uni = 'CEN' ORDER BY C.Dat_CCF LOOP
        UPDATE dbo.TbCCF C
           SET Vlr_SldAnt = F.Ant, Vlr_Sld = F.Ant + F.Saldo, Vlr_Din = F.Din, Vlr_Chq = F.Chq, Vlr_ChqDev = F.ChqDev
          FROM (SELECT coalesce((SELECT A.Vlr_Sld FROM dbo.TbCCF A
                                  WHERE A.Sgl_Uni = 'CEN' AND A.Flg_Sta = 'F' AND A.Dat_CCF < k.Dat_CCF
                                  ORDER BY A.Dat_CCF DESC LIMIT 1), 0.00) AS Ant,
                       (SELECT sum(M.Vlr_Cre - M.Vlr_Deb) FROM dbo.TbMovBcx M
                          JOIN dbo.TbBCX X ON X.Sgl_Uni = M.Sgl_Uni AND X.Num_BCX = M.Num_BCX
                         WHERE X.Sgl_Uni = 'CEN' AND X.Num_CCF = k.Num_CCF) AS Saldo,
                       sum(X.Vlr_SldDin) AS Din, sum(X.Vlr_SldChqDep) AS Chq, sum(X.Vlr_SldChqDev) AS ChqDev
                  FROM dbo.TbBCX X WHERE X.Sgl_Uni = 'CEN' AND X.Num_CCF = k.Num_CCF) F
         WHERE C.Sgl_Uni = 'CEN' AND C.Num_CCF = k.Num_CCF;
    END LOOP;
END
$$;

-- Today: the day's CCF with CARLA_SOUZA's and RENATA_DIAS's bulletins open. CARLA holds a cheque the bank
-- returned (and HELENA CASTRO's cheques, cashdesk/demo/300); RENATA received BRUNO COSTA LIMA's third instalment,
-- its document still to be emitted.
INSERT INTO dbo.TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta, Dat_Cri, Vlr_Sld, Vlr_SldAnt)
VALUES ('CEN', 3, current_date, 'A', current_date + time '08:00', 0, 0);
INSERT INTO dbo.TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Vlr_SldDin,
                       Vlr_SldChqDep, Vlr_SldChqDev, Vlr_SldTot, Num_AutUlt)
SELECT 'CEN', 4 + n, 3, current_date, U.Cod_Usu, 'A', 'N', 0, 0, 0, 0, 0, 0
  FROM (VALUES (1, 'CARLA_SOUZA'), (2, 'RENATA_DIAS')) AS X(n, Nom_Usu)
  JOIN dbo.TbUsuarios U ON U.Nom_Usu = X.Nom_Usu;
SELECT dbo.FnLancaMovimento('CEN', 5, 0, 45.00, C.Num_Cnt, 'CHEQUE DEVOLVIDO No. 000333 ')
  FROM dbo.FnContaOperacao('CEN', 'CD', 'C') C;
SELECT dbo.FnDemoRecebeAoPreco('CEN', 6, current_date + time '09:40',
    ARRAY(SELECT f FROM dbo.TbFF f WHERE f.Num_Per = dbo.FnPeriodoDemo(0) AND f.Cod_Alu = 2 AND f.Num_Par = 3));
INSERT INTO dbo.TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Dat_Dep, Nom_Alu)
VALUES ('CEN', 5, '104', '1290', '112233-4', '000333', 45.00, 'E', 'D', NULL, 'SÉRGIO NUNES');

INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('NUM_CCF', 3), ('NUM_BCX', 6), ('NUM_LOT', 2)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);
