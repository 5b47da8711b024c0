-- The internet access password is kept as a SCRAM-SHA-256 verifier of its scrambled form, longer than 100.
ALTER TABLE dbo.TbAlunos ALTER COLUMN sSnhAso TYPE varchar(200);
