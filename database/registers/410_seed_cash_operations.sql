-- The system's own cash-desk operations, one per operation type (codes below 100).
-- Accounts, history texts and fiscal codes are chosen by each branch, or filled in
-- when it adopts the standard chart; the course-line receipt applies to term "9".
INSERT INTO dbo.TbOpeCaixa (Cod_Ope, Dsc_Ope, Tip_Ope, Flg_Mtz, Flg_Per) VALUES
    ( 1, 'RECEBIMENTO DE MENSALIDADES - CURSOS REGULARES',   'RM', 'S', NULL),
    ( 2, 'RECEBIMENTO DE LIVROS',                            'RL', 'S', NULL),
    ( 3, 'RECEBIMENTO DE OUTROS PRODUTOS',                   'RP', 'S', NULL),
    ( 4, 'RECEBIMENTO DE TAXAS',                             'RT', 'S', NULL),
    ( 5, 'MULTAS DE MENSALIDADES',                           'RU', 'S', NULL),
    ( 6, 'DEVOLUÇÃO DE MENSALIDADES - CURSOS REGULARES',     'DM', 'S', NULL),
    ( 7, 'DEVOLUÇÃO DE TAXAS',                               'DT', 'S', NULL),
    ( 8, 'DEVOLUÇÃO DE OUTROS PRODUTOS',                     'DP', 'S', NULL),
    ( 9, 'DEVOLUÇÃO DE LIVROS',                              'DL', 'S', NULL),
    (10, 'DEPÓSITOS PARA DG/BANCO - Tolbrin',                'DC', 'S', NULL),
    (11, 'DEPÓSITOS PARA DG/BANCO - CAIXA',                  'DD', 'S', NULL),
    (12, 'DEVOLUÇÃO DE ESTOQUE',                             'DE', 'S', NULL),
    (13, 'PAGAMENTOS DIVERSOS',                              'PD', 'S', NULL),
    (14, 'RECEBER CHEQUE DEVOLVIDO',                         'CD', 'S', NULL),
    (15, 'BAIXAR CHEQUE INCOBRÁVEL',                         'CI', 'S', NULL),
    (16, 'DIFERENÇA DE CAIXA A MAIOR',                       'CM', 'S', NULL),
    (17, 'RESSARCIMENTO DESP. REG. COBRANCA BANCARIA',       'TB', 'S', NULL),
    (18, 'TRANSFERIR CHEQUES PRÉ-DATADOS - FECHAR ACX BCX',  'TC', 'S', NULL),
    (19, 'TRANSFERÊNCIA DE ESTOQUE',                         'TE', 'S', NULL),
    (20, 'TRANSFERÊNCIA DE SALDO ENTRE BCX',                 'TS', 'S', NULL),
    (21, 'RECEBIMENTO DE MENSALIDADES - CURSO LV',           'RF', 'S', '9'),
    (22, 'DEVOLUÇÃO DE MENSALIDADES - CURSO LV',             'DF', 'S', NULL);
