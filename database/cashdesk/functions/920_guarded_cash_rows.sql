-- What the cash desk books is written by the server's own functions only (they run as the owner).

-- Instalments are created, re-keyed, priced, settled and deleted by the enrolment and cash functions; program
-- users change only their due date, row version and bank-remittance marks. The discount is derived from the
-- proofs and the chain, and the fine and bank-fee marks change through SpAlternaFlagFF, on open rows only.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbFF FROM "Usuarios";
GRANT UPDATE (Dat_Ven, Num_Alt, CodSeqRem, NNumBco, DigNNumBco, NNumDoc)
    ON dbo.TbFF TO "Usuarios";

-- The discount's old guard: program users no longer write the column at all.
DROP TRIGGER IF EXISTS TgDonoGuarda ON dbo.TbFF;
DROP FUNCTION IF EXISTS dbo.FnDescontoAumentado(jsonb, jsonb);

-- Fees paid are booked by the receipt alone.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbTaxasPagas FROM "Usuarios";
