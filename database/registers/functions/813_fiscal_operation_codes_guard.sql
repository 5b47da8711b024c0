-- A fiscal operation code says which taxes its documents carry: written only with its register's right.
SELECT dbo.GuardaPorDireito('dbo.TbCFO', 'MitCFO');
