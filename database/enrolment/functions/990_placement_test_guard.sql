-- The classification-test list is kept by its screen, opened from the menu or from the placement of the
-- information service: a program user holding neither right writes none of its rows.
SELECT dbo.GuardaPorDireito('dbo.TbCCT', 'MitCCT', 'MitAtdInf');
