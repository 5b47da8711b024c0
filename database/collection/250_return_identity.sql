-- A return is recorded once: the file's SHA-256 names it whatever its name, and the bank's notice number once
-- per company (CodSeqRet - CodSeqRetAux). The company code is kept as digits without leading zeros, the way the
-- processing compares it, so one index serves every spelling of the same code.
ALTER TABLE dbo.TbRetBco ADD COLUMN Sha256 bytea;
UPDATE dbo.TbRetBco
   SET CodEmpBco = coalesce(nullif(ltrim(btrim(CodEmpBco), '0'), ''), '0')
 WHERE btrim(CodEmpBco) ~ '^[0-9]+$';
CREATE UNIQUE INDEX IxTbRetBco_Sha256 ON dbo.TbRetBco (Sha256) WHERE Sha256 IS NOT NULL;
CREATE UNIQUE INDEX IxTbRetBco_Aviso ON dbo.TbRetBco (CodEmpBco, (CodSeqRet - CodSeqRetAux));

-- The titles a return settled (the return queries and the payment statistic read them by it).
CREATE INDEX IxTbFF_CodSeqRet ON dbo.TbFF (CodSeqRet) WHERE CodSeqRet IS NOT NULL;
CREATE INDEX IxTbRetBcoErro_CodSeqRet ON dbo.TbRetBcoErro (CodSeqRet, CodErroRet);

-- Returns, their errors and the return counter are written by the return's functions only.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbRetBco, dbo.TbRetBcoErro, dbo.TbSequencias FROM "Usuarios";
