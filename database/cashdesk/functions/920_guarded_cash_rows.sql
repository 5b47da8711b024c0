-- What the cash desk books is written by the server's own functions only (they run as the owner).

-- Instalments are created, re-keyed, priced, settled and deleted by the enrolment and cash functions; program
-- users change only their due date, discount, fine and bank-fee flags, row version and bank-remittance marks.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbFF FROM "Usuarios";
GRANT UPDATE (Dat_Ven, Per_Des, Flg_Mul, Flg_TarCob, Flg_DesCPB, Num_Alt, CodSeqRem, NNumBco, DigNNumBco, NNumDoc)
    ON dbo.TbFF TO "Usuarios";

-- A discount a user may write only lowers (the financial record's repair takes away what no proof supports):
-- a discount that grows, up to a free instalment, comes only from the functions that grant it.
CREATE OR REPLACE FUNCTION dbo.FnDescontoAumentado(pVelho jsonb, pNovo jsonb)
RETURNS boolean
LANGUAGE sql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT pNovo IS NULL OR pVelho IS NULL
       OR coalesce((pNovo ->> 'per_des')::numeric, 0) > coalesce((pVelho ->> 'per_des')::numeric, 0)
$$;
DROP TRIGGER IF EXISTS TgDonoGuarda ON dbo.TbFF;
CREATE TRIGGER TgDonoGuarda BEFORE UPDATE ON dbo.TbFF FOR EACH ROW
    EXECUTE FUNCTION dbo.TgSoFuncoesDoDono('O desconto de uma parcela só é aumentado pelas bolsas e pelas operações da matrícula.',
                                           'dbo.FnDescontoAumentado', 'Per_Des');

-- Fees paid are booked by the receipt alone.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbTaxasPagas FROM "Usuarios";
