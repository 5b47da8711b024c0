-- Scholarship proofs, the relatives' chains and the lock records are written by the server's functions only
-- (each checks its screen's right); the instalment discount they justify is derived from them on the server.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbFCB, dbo.TbCPB, dbo.TbCadeia, dbo.TbFTM FROM "Usuarios";

-- One member row per student and period: two workstations entering one student end with one row. Relatives
-- typed by name carry no code and are not counted.
ALTER TABLE dbo.TbCPB ADD CONSTRAINT UqTbCPB_Aluno UNIQUE (Num_Per, Cod_Alu);
CREATE INDEX IxTbCPB_NumCDA ON dbo.TbCPB (Num_CDA);

-- Chain and member numbers are drawn by the chain functions.
INSERT INTO dbo.TbNomSequencia (Nom_Seq, Nom_Tab, Nom_Col, Flg_SoSrv) VALUES
    ('NUM_CDA', 'TbCadeia', 'Num_CDA', 'S'),
    ('NUM_CPB', 'TbCPB', 'Num_CPB', 'S');

-- A new instalment carries the fine ("S"), so the first use of the fine toggle releases it.
ALTER TABLE dbo.TbFF ALTER COLUMN Flg_Mul SET DEFAULT 'S';
UPDATE dbo.TbFF SET Flg_Mul = 'S' WHERE Flg_Mul IS NULL AND Cod_Bxa IS NULL;
