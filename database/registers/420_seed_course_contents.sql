-- The fixed course-content topics; each branch types their texts.
INSERT INTO dbo.TbCtdCursos (Cod_Ctd, Dsc_Ctd) VALUES
    ( 1, 'CH'),
    ( 2, 'CH1 / CH2'),
    ( 3, 'CH3'),
    ( 4, 'CH4'),
    ( 5, 'CH5 / CH6'),
    ( 6, 'CH7 / CH8'),
    ( 7, 'JU'),
    ( 8, 'INGLÊS ADOLESCENTES'),
    ( 9, 'INGLÊS ADULTOS'),
    (10, 'INGLÊS CURSOS DE APERFEIÇOAMENTO'),
    (11, 'ESPANHOL'),
    (12, 'ENGLISH IN YOUR LIRVANE');
