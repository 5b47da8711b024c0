-- The levels the ERN statistic leaves out are kept by its own screen only.
SELECT dbo.GuardaPorDireito('dbo.TbNivDelERN', 'MitERN');
