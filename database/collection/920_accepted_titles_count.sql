-- A batch's count of titles the bank accepted only grows from nothing.
ALTER TABLE dbo.TbRemBco ADD CONSTRAINT CkTbRemBco_QtdTitAct CHECK (QtdTitAct >= 0) NOT VALID;
