-- The demo branch's stock: two resale stocks with the supervisor responsible for all three, the fiscal codes of
-- stock returns and transfers, two months of movements (purchases, transfers to the secretary and to own
-- consumption, a loan to the first teacher, a transfer to yesterday's cash bulletin, a write-off) and the checks
-- of both stocks. The cash desk sells from the secretary's stock. Invoices stay off: the equipment invoice needs
-- UPDATE dbo.TbParametros SET Flg_ImpNF = 'S';
UPDATE dbo.TbParametros SET Flg_Etq = 'D', Flg_EtqCxa = 'N', Cod_UsuGer = 1, Cod_UsuSec = 1, Cod_UsuPrp = 1;

INSERT INTO dbo.TbCFO (Cod_CFO, Dsc_CFO, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_IR, Flg_EntSai, Dsc_InfCpl) VALUES
    ('5.202', 'DEVOLUÇÃO DE COMPRA P/ COMERCIALIZAÇÃO', 'S', 'N', 'N', 'N', 'S', NULL),
    ('5.152', 'TRANSFERÊNCIA DE MERCADORIA', 'S', 'N', 'N', 'N', 'S', NULL),
    ('5.949', 'OUTRA SAÍDA DE MERCADORIA', 'S', 'N', 'N', 'N', 'S', 'Remessa de equipamento.');
UPDATE dbo.TbOpeCaixa SET Cod_CFO = CASE Tip_Ope WHEN 'DE' THEN '5.202' ELSE '5.152' END WHERE Tip_Ope IN ('DE', 'TE');

-- Each movement is booked by the stock procedure and then dated: day 3 to 20 of last month, then days of this
-- month no later than yesterday.
DO $$
DECLARE
    vInicio date := date_trunc('month', current_date - 1)::date - interval '1 month';
    vMes date := date_trunc('month', current_date - 1)::date;
    m record;
    vNum integer;
BEGIN
    FOR m IN SELECT * FROM (VALUES
            (1, 'CW1', 'E', 'G', NULL, 40, NULL, NULL, 45.00, 3, 0),
            (2, 'TB1', 'E', 'G', NULL, 40, NULL, NULL, 32.00, 3, 0),
            (3, 'CW2', 'E', 'G', NULL, 30, NULL, NULL, 46.00, 3, 0),
            (4, 'TB2', 'E', 'G', NULL, 30, NULL, NULL, 33.00, 3, 0),
            (5, 'DIC1', 'E', 'G', NULL, 20, NULL, NULL, 20.00, 3, 0),
            (6, 'ESP1', 'E', 'G', NULL, 15, NULL, NULL, 49.00, 3, 0),
            (7, 'MOCHILA', 'E', 'G', NULL, 20, NULL, NULL, 22.00, 3, 0),
            (8, 'CAMISETA', 'E', 'G', NULL, 30, NULL, NULL, 15.00, 3, 0),
            (9, 'CW1', 'T', 'S', 'G', 25, NULL, NULL, NULL, 5, 0),
            (10, 'TB1', 'T', 'S', 'G', 25, NULL, NULL, NULL, 5, 0),
            (11, 'CW2', 'T', 'S', 'G', 15, NULL, NULL, NULL, 5, 0),
            (12, 'TB2', 'T', 'S', 'G', 15, NULL, NULL, NULL, 5, 0),
            (13, 'DIC1', 'T', 'S', 'G', 10, NULL, NULL, NULL, 5, 0),
            (14, 'ESP1', 'T', 'S', 'G', 8, NULL, NULL, NULL, 5, 0),
            (15, 'MOCHILA', 'T', 'S', 'G', 10, NULL, NULL, NULL, 5, 0),
            (16, 'CAMISETA', 'T', 'S', 'G', 15, NULL, NULL, NULL, 5, 0),
            (17, 'CW1', 'T', 'P', 'S', 3, NULL, NULL, NULL, 10, 0),
            (18, 'TB1', 'T', 'P', 'S', 3, NULL, NULL, NULL, 10, 0),
            (19, 'CW1', 'S', NULL, 'P', 2, NULL, 1, NULL, 12, 0),
            (20, 'TB1', 'S', NULL, 'P', 2, NULL, 1, NULL, 12, 0),
            (21, 'CW1', 'E', 'G', NULL, 20, NULL, NULL, 47.00, 2, 1),
            (22, 'MOCHILA', 'S', NULL, 'S', 2, 1, NULL, NULL, 3, 1),
            (23, 'TB1', 'S', NULL, 'P', 1, NULL, NULL, NULL, 4, 1))
            AS v (Ordem, Cod_Prd, TipMov, LocEnt, LocSai, Qtd, Num_BCX, Cod_Pro, Prc_Cmp, Dia, Mes)
        ORDER BY 1 LOOP
        vNum := dbo.SpUpdMovEtq(m.Cod_Prd, m.TipMov, m.LocEnt, m.LocSai, m.Qtd, m.Num_BCX, m.Cod_Pro,
                                CASE WHEN m.LocSai IS NOT NULL THEN 1 END, CASE WHEN m.LocEnt IS NOT NULL THEN 1 END,
                                CASE WHEN m.TipMov = 'E' THEN 4500 + m.Ordem END,
                                CASE WHEN m.TipMov = 'E' THEN (CASE m.Mes WHEN 0 THEN vInicio ELSE vMes END) + m.Dia - 1 END,
                                m.Prc_Cmp, CASE WHEN m.Num_BCX IS NOT NULL THEN 'CEN' END, 'N');
        UPDATE dbo.TbMovEtq
           SET Dat_Mov = least((CASE m.Mes WHEN 0 THEN vInicio ELSE vMes END) + m.Dia - 1, current_date - 1)
                         + time '10:00',
               Dat_Cri = least((CASE m.Mes WHEN 0 THEN vInicio ELSE vMes END) + m.Dia - 1, current_date - 1)
                         + time '10:00' + m.Ordem * interval '1 minute'
         WHERE Num_Mov = vNum;
    END LOOP;
END
$$;

INSERT INTO dbo.TbConfEtq (Dat_Cnf, Cod_Usu, Tip_Loc) VALUES
    (current_date - 1 + time '18:00', 1, 'G'),
    (current_date - 1 + time '18:10', 1, 'S');
