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

-- A cheque of a closed (or unknown) bulletin is changed only through the cash functions; the cheques of an
-- open bulletin stay the cash screens' to correct: its own cashier's, or whoever holds the cheque query.
CREATE OR REPLACE FUNCTION dbo.FnChequeDeBcxFechado(pVelho jsonb, pNovo jsonb)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT EXISTS (SELECT 1 FROM (VALUES (pVelho), (pNovo)) R(C)
                WHERE R.C IS NOT NULL
                  AND NOT EXISTS (SELECT 1 FROM TbBCX B
                                   WHERE B.Sgl_Uni = (R.C ->> 'sgl_uni')::char(3)
                                     AND B.Num_BCX = (R.C ->> 'num_bcx')::integer AND B.Flg_Sta = 'A'
                                     AND (TemDireito('MitConChq')
                                          OR B.Cod_Usu = (SELECT U.Cod_Usu FROM TbUsuarios U
                                                           WHERE U.Nom_Usu = session_user))))
$$;
DROP TRIGGER IF EXISTS TgDonoGuarda ON dbo.TbCheques;
CREATE TRIGGER TgDonoGuarda BEFORE INSERT OR UPDATE OR DELETE ON dbo.TbCheques FOR EACH ROW
    EXECUTE FUNCTION dbo.TgSoFuncoesDoDono('Cheque de um BCX fechado ou de outro caixa só é alterado pelas operações do caixa.',
                                           'dbo.FnChequeDeBcxFechado');
