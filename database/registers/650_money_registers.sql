-- The standard chart of accounts and the standard accounts of the delivered cash-desk operations, offered to
-- a branch whose chart is still empty. This small chart is the project's own: a branch's accountant may keep
-- it or register another. Numbers are standard numbers; adopting them prefixes the branch's accounting code.
INSERT INTO dbo.TbPlaContaPadrao (Num_Cnt, Nom_Cnt, Dsc_Cnt) VALUES
    ('1.1.01', 'CAIXA', 'Dinheiro em poder da escola.'),
    ('1.1.02', 'BANCOS CONTA MOVIMENTO', 'Depósitos na conta bancária da filial.'),
    ('1.1.03', 'CHEQUES A RECEBER', 'Cheques pré-datados e devolvidos ainda não compensados.'),
    ('1.1.04', 'NUMERÁRIO EM TRÂNSITO', 'Valores transferidos entre boletins de caixa.'),
    ('3.1.01', 'RECEITA DE MENSALIDADES', 'Mensalidades dos cursos regulares e do curso Lirvane.'),
    ('3.1.02', 'RECEITA DE VENDAS DE LIVROS E PRODUTOS', 'Venda de livros, conjuntos e outros produtos.'),
    ('3.1.03', 'RECEITA DE TAXAS', 'Taxas cobradas dos alunos.'),
    ('3.1.04', 'MULTAS E JUROS RECEBIDOS', 'Multas por atraso no pagamento de mensalidades.'),
    ('3.1.05', 'OUTRAS RECEITAS', 'Diferenças de caixa a maior e ressarcimentos.'),
    ('4.1.01', 'DEVOLUÇÕES DE MENSALIDADES', 'Mensalidades devolvidas aos alunos.'),
    ('4.1.02', 'DEVOLUÇÕES DE VENDAS E TAXAS', 'Livros, produtos e taxas devolvidos.'),
    ('4.1.03', 'PERDAS COM CHEQUES', 'Cheques baixados como incobráveis.'),
    ('4.1.04', 'DESPESAS DIVERSAS', 'Pagamentos diversos feitos pelo caixa.');

-- Only the sides an operation's type lets the branch edit carry an account.
INSERT INTO dbo.TbOpeCaixaPadrao (Cod_Ope, Num_CntDeb, Num_CntCre)
SELECT o.Cod_Ope, p.Deb, p.Cre
FROM dbo.TbOpeCaixa o
JOIN (VALUES ('RM', NULL, '3.1.01'), ('RF', NULL, '3.1.01'),
             ('RL', NULL, '3.1.02'), ('RP', NULL, '3.1.02'),
             ('RT', NULL, '3.1.03'), ('RU', NULL, '3.1.04'),
             ('CM', NULL, '3.1.05'), ('TB', NULL, '3.1.05'),
             ('CD', NULL, '1.1.03'),
             ('DM', '4.1.01', NULL), ('DF', '4.1.01', NULL),
             ('DL', '4.1.02', NULL), ('DP', '4.1.02', NULL), ('DT', '4.1.02', NULL),
             ('CI', '4.1.03', NULL), ('PD', '4.1.04', NULL),
             ('DC', '1.1.02', NULL), ('DD', '1.1.02', NULL),
             ('TC', '1.1.03', NULL), ('TS', '1.1.04', '1.1.04'),
             ('TE', NULL, NULL), ('DE', NULL, NULL)) AS p (Tip, Deb, Cre)
  ON p.Tip = o.Tip_Ope
WHERE o.Cod_Ope < 100;

-- Instalments exempted by the period registers are written off with code 2 (1 is the cash desk, 3 the bank).
ALTER TABLE dbo.TbParametros ALTER COLUMN Cod_BxaIse SET DEFAULT 2;
UPDATE dbo.TbParametros SET Cod_BxaIse = 2 WHERE Cod_BxaIse IS NULL;
