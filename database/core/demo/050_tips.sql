-- A few tips for the demo branch, so the tips window has something to show (it shows the first row).
INSERT INTO dbo.TbDicas (Txt_Dic) VALUES
('DICAS DO MARVESTA

- Faça uma cópia de segurança do banco de dados todos os dias (menu FERRAMENTAS, CÓPIA DE SEGURANÇA) e guarde-a fora do servidor.

- Antes de abrir as matrículas de um período, confira o Cadastro Inicial: período atual, dias sem aula e tabelas de preços.

- Nos campos de data, digite a data no formato dd/mm/aaaa ou clique na seta para escolher o dia no calendário.

- Nas telas de cadastro, digite o código no campo chave para ir direto ao registro.

- Rode a MANUTENÇÃO DO BANCO DE DADOS periodicamente, quando nenhum outro usuário estiver no sistema.'),
('Use F12 na tela de entrada para preencher o usuário da filial de demonstração.'),
('Os relatórios podem ser visualizados, impressos ou gravados em PDF pela janela de impressão.');
