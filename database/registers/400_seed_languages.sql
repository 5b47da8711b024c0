-- Languages whose codes the programs use directly.
INSERT INTO dbo.TbIdiomas (Cod_Idi, Dsc_Idi) VALUES
    ('I', 'INGLÊS'),
    ('E', 'ESPANHOL'),
    ('P', 'PORTUGUÊS');
