-- What an enrolment is priced and placed by, and whether its financial record is open, are written on the user's
-- connection by no screen but one: the financial record's panel, which closes a record (through SpFechaFF) and
-- reopens it under the right MitExcFF. The plan and discounts are changed by SpAlteraPlanoPgto, the branches by
-- the enrolment's and the transfers' functions, all run as the owner. A history row stays the school history's.

-- Whether a TbMatricula row, as it was, is a real enrolment.
CREATE OR REPLACE FUNCTION dbo.FnMatriculaReal(pVelho jsonb, pNovo jsonb)
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
SELECT coalesce(pVelho ->> 'via_he', 'S') = 'N'
$$;

DROP TRIGGER IF EXISTS TgDonoGuardaMatriculaReal ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaMatriculaReal
    BEFORE UPDATE OF Pla_Pgto, Sgl_Uni, Sgl_UniAnt, Sgl_UniPro ON dbo.TbMatricula
    FOR EACH ROW WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE')) EXECUTE FUNCTION dbo.TgSoFuncoesDoDono(
        'O plano e as filiais de uma matrícula são alterados somente pelas operações da matrícula.',
        'dbo.FnMatriculaReal', 'Pla_Pgto', 'Sgl_Uni', 'Sgl_UniAnt', 'Sgl_UniPro');

-- Its discounts and their plan's description are priced from by every instalment: SpAlteraPlanoPgto writes them
-- with the plan.
DROP TRIGGER IF EXISTS TgDonoGuardaDescontoMatricula ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaDescontoMatricula
    BEFORE UPDATE OF Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Dsc_TPM ON dbo.TbMatricula
    FOR EACH ROW WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE')) EXECUTE FUNCTION dbo.TgSoFuncoesDoDono(
        'Os descontos de uma matrícula são alterados somente pelas operações da matrícula.',
        'dbo.FnMatriculaReal', 'Per_Des', 'Per_DesAdc1', 'Per_DesAdc2', 'Per_DesAdc3', 'Dsc_TPM');

-- A new enrolment takes its discounts from the enrolment screen, which a user without its right does not run:
-- the same right SpAlteraPlanoPgto asks to change them.
CREATE OR REPLACE FUNCTION dbo.FnDescontoSemDireitoMatricula(pVelho jsonb, pNovo jsonb)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT NOT TemDireito('MitMatPreMat')
$$;

DROP TRIGGER IF EXISTS TgDonoGuardaDescontoNovaMatricula ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaDescontoNovaMatricula
    BEFORE INSERT ON dbo.TbMatricula
    FOR EACH ROW WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE')) EXECUTE FUNCTION dbo.TgSoFuncoesDoDono(
        'Os descontos de uma matrícula são definidos somente pelas operações da matrícula.',
        'dbo.FnDescontoSemDireitoMatricula', 'Per_Des', 'Per_DesAdc1', 'Per_DesAdc2', 'Per_DesAdc3', 'Dsc_TPM');

DROP TRIGGER IF EXISTS TgDonoGuardaFicha ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaFicha AFTER UPDATE OF Flg_FF, Dat_FecFF ON dbo.TbMatricula FOR EACH ROW
    WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE')
          AND (OLD.Flg_FF IS DISTINCT FROM NEW.Flg_FF OR OLD.Dat_FecFF IS DISTINCT FROM NEW.Dat_FecFF))
    EXECUTE FUNCTION dbo.TgCadastroPorDireito('MitExcFF');

-- A real enrolment is locked ("MT") and transferred ("TR") only by the lock's and the transfer's operations, which
-- write their records with it; nor is it taken out of either on the user's connection.
CREATE OR REPLACE FUNCTION dbo.FnMudaTrancamentoOuTransferencia(pVelho jsonb, pNovo jsonb)
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
SELECT coalesce(pNovo ->> 'via_he', 'S') = 'N'
   AND (btrim(coalesce(pNovo ->> 'flg_mat', '')) IN ('MT', 'TR')
        OR btrim(coalesce(pVelho ->> 'flg_mat', '')) IN ('MT', 'TR'))
$$;

-- Asked only of a real enrolment written locked or transferred, or taken into or out of either: an enrolment
-- written or moved otherwise skips the call.
DROP TRIGGER IF EXISTS TgDonoGuardaTrancamento ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaTrancamento BEFORE UPDATE OF Flg_Mat ON dbo.TbMatricula
    FOR EACH ROW WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE') AND coalesce(NEW.Via_HE, 'S') = 'N'
                       AND (btrim(coalesce(NEW.Flg_Mat, '')) IN ('MT', 'TR') OR btrim(coalesce(OLD.Flg_Mat, '')) IN ('MT', 'TR')))
    EXECUTE FUNCTION dbo.TgSoFuncoesDoDono(
        'O trancamento e a transferência de uma matrícula são feitos somente pelas suas operações.',
        'dbo.FnMudaTrancamentoOuTransferencia', 'Flg_Mat');
DROP TRIGGER IF EXISTS TgDonoGuardaTrancamentoNovo ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaTrancamentoNovo BEFORE INSERT ON dbo.TbMatricula
    FOR EACH ROW WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE')
                       AND coalesce(NEW.Via_HE, 'S') = 'N' AND btrim(coalesce(NEW.Flg_Mat, '')) IN ('MT', 'TR'))
    EXECUTE FUNCTION dbo.TgSoFuncoesDoDono(
        'O trancamento e a transferência de uma matrícula são feitos somente pelas suas operações.',
        'dbo.FnMudaTrancamentoOuTransferencia', 'Flg_Mat');
