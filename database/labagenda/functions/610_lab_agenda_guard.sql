-- The laboratory's computers and sessions are kept by Quenor, whose users hold its right: no other program user
-- books, cancels or changes them.
SELECT dbo.GuardaPorDireito('dbo.TbSesAgn', 'MitQuenor');
SELECT dbo.GuardaPorDireito('dbo.TbCPD', 'MitQuenor');
