-- A batch is recorded by the generation's function (run as the owner); the return's processing counts, on the
-- user's connection, the titles the bank accepted. A program user writes the batches only with the returns' right.
SELECT dbo.GuardaPorDireito('dbo.TbRemBco', 'MnuRetorno');
