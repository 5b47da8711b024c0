-- The demo branch's money registers: the standard chart adopted, fiscal codes, fees, books with the sets
-- their levels form, other products, and the scholarship types and exam-payment conditions of the current period.
SELECT dbo.SpAdotaPlanoPadrao('CEN');

INSERT INTO dbo.TbCFO (Cod_CFO, Dsc_CFO, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_IR, Flg_EntSai, Dsc_InfCpl) VALUES
    ('1.102', 'COMPRA PARA COMERCIALIZAÇÃO', 'S', 'N', 'N', 'S', 'E', NULL),
    ('5.102', 'VENDA DE MERCADORIA', 'S', 'N', 'N', 'S', 'S', 'Livros didáticos e material escolar.'),
    ('5.933', 'PRESTAÇÃO DE SERVIÇO', 'N', 'N', 'S', 'S', 'S', 'Serviços de ensino de idiomas.');
UPDATE dbo.TbOpeCaixa SET Cod_CFO = '5.933' WHERE Tip_Ope IN ('RM', 'RF', 'RT');
UPDATE dbo.TbOpeCaixa SET Cod_CFO = '5.102' WHERE Tip_Ope IN ('RL', 'RP');

INSERT INTO dbo.TbTaxas (Cod_Tax, Dsc_Tax, Vlr_Tax) VALUES
    (1, 'TAXA DE MATRÍCULA', 50.00),
    (2, 'SEGUNDA VIA DE CARNÊ', 5.00),
    (3, 'PROVA DE SEGUNDA CHAMADA', 25.00),
    (4, 'DECLARAÇÃO ESCOLAR', 8.50);
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_TAX', 4);

-- Books of the adults' first two levels form their levels' sets (the trigger creates them); the Spanish book is sold
-- alone.
INSERT INTO dbo.TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Cod_Liv7d, Sgl_Tip, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt,
                            Cod_Ori, Cod_SitTrb, Flg_Sit) VALUES
    ('CW1', 1, 1, '1234501', 'CW1', 'CLASS WORK 1', 89.90, 'L', 'C', '1', '4', 'A'),
    ('TB1', 1, 1, '1234502', 'TB1', 'TEXT BOOK 1', 64.50, 'L', 'C', '1', '4', 'A'),
    ('CW2', 1, 2, '1234503', 'CW2', 'CLASS WORK 2', 92.00, 'L', 'C', '1', '4', 'A'),
    ('TB2', 1, 2, '1234504', 'TB2', 'TEXT BOOK 2', 66.00, 'L', 'C', '1', '4', 'A'),
    ('DIC1', 1, 2, '1234505', 'DIC', 'DICIONÁRIO DE BOLSO', 39.90, 'L', 'N', '0', '4', 'A'),
    ('ESP1', 2, 1, '2234501', 'ESP1', 'ESPAÑOL EN MARCHA 1', 98.00, 'L', 'N', '1', '4', 'A'),
    ('MOCHILA', NULL, NULL, NULL, NULL, 'MOCHILA DA ESCOLA', 45.00, 'O', NULL, '0', '0', 'A'),
    ('CAMISETA', NULL, NULL, NULL, NULL, 'CAMISETA DA ESCOLA', 29.90, 'O', NULL, '0', '0', 'A');
UPDATE dbo.TbParametros SET Cst_Frt = 5, Luc = 20, Des_Cjt = 10, Acr_VndPrz = 6, Num_ParVndPrz = 3;

INSERT INTO dbo.TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam, Nom_Org, Flg_Alt) VALUES
    (dbo.FnPeriodoDemo(0), 1, 'CONVÊNIO EMPRESAS PARCEIRAS', 'ASSOC. COMERCIAL', 'S'),
    (dbo.FnPeriodoDemo(0), 2, 'CAMPANHA VOLTA ÀS AULAS', NULL, 'S'),
    (dbo.FnPeriodoDemo(0), 3, 'BOLSA FUNCIONÁRIO', 'PELX CENTRO', 'N');

INSERT INTO dbo.TbCoPrvPgt (Num_Per, Tip_Prv, Flg_DatVen, Pla_Pgto, Num_Par)
SELECT dbo.FnPeriodoDemo(0), t.Tip_Prv, v.Flg_DatVen, p.Pla_Pgto, CASE WHEN t.Tip_Prv IN ('MPE', 'MPO') THEN (p.Pla_Pgto + 1) / 2
                                                            ELSE p.Pla_Pgto END
FROM (VALUES ('MPE'), ('MPO'), ('FE'), ('FO')) t (Tip_Prv),
     (VALUES ('PA'), ('A1')) v (Flg_DatVen),
     (VALUES (1), (3), (5)) p (Pla_Pgto);
