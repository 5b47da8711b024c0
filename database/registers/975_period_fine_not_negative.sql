-- A fine or an interest rate below zero would lower what a late instalment owes.
ALTER TABLE dbo.TbPeriodos
    ADD CONSTRAINT CkTbPeriodos_PerMulNaoNegativa CHECK (Per_Mul >= 0) NOT VALID,
    ADD CONSTRAINT CkTbPeriodos_PerJurMorNaoNegativa CHECK (Per_JurMor >= 0) NOT VALID;
