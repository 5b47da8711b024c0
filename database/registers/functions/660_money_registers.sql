-- Scholarship-type copy between periods and the refusal to delete registers that other tables name.

-- Copies every scholarship type of one period into a later period that has none yet; never into the course
-- line's pseudo-period. Returns the number of types copied.
DROP FUNCTION IF EXISTS dbo.SpTransfBolsas(varchar, varchar);
CREATE OR REPLACE FUNCTION dbo.SpTransfBolsas(pPerIni varchar, pPerFim varchar, OUT Result integer)
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF pPerIni IS NULL OR pPerFim IS NULL OR NOT EXISTS (SELECT 1 FROM TbTipBolsa WHERE Num_Per = pPerIni) THEN
        RAISE EXCEPTION 'O período de origem não tem tipos de bolsa.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF pPerFim = '9999/9' OR pPerFim = (SELECT sNumPerLV FROM TbParametros LIMIT 1) THEN
        RAISE EXCEPTION 'Os tipos de bolsa não podem ser transferidos para o curso Lirvane.'
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF pPerFim <= pPerIni OR NOT EXISTS (SELECT 1 FROM TbPeriodos WHERE Num_Per = pPerFim) THEN
        RAISE EXCEPTION 'O período de destino deve ser um período cadastrado posterior ao de origem.'
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    -- Two workstations copying into the same period: the second waits here and then finds the types.
    PERFORM pg_advisory_xact_lock(hashtext('TbTipBolsa:' || pPerFim));
    IF EXISTS (SELECT 1 FROM TbTipBolsa WHERE Num_Per = pPerFim) THEN
        RAISE EXCEPTION 'O período de destino já tem tipos de bolsa.' USING ERRCODE = 'unique_violation';
    END IF;
    INSERT INTO TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam, Nom_Org, Flg_Alt)
    SELECT pPerFim, Cod_TipBol, Nom_Cam, Nom_Org, Flg_Alt FROM TbTipBolsa WHERE Num_Per = pPerIni;
    GET DIAGNOSTICS Result = ROW_COUNT;
END
$$;

-- Delete guards: a row that another table names is refused with the reason.
CREATE OR REPLACE FUNCTION dbo.TgDelCadastroFinanceiro()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF TG_TABLE_NAME = 'tbcfo' THEN
        IF EXISTS (SELECT 1 FROM TbOpeCaixa WHERE Cod_CFO = OLD.Cod_CFO)
           OR EXISTS (SELECT 1 FROM TbNFEmitida WHERE Cod_CFO = OLD.Cod_CFO) THEN
            RAISE EXCEPTION 'CFOP % usado por operações de caixa ou notas fiscais; não pode ser excluído.', OLD.Cod_CFO
                USING ERRCODE = 'foreign_key_violation';
        END IF;
    ELSIF TG_TABLE_NAME = 'tbtaxas' THEN
        IF EXISTS (SELECT 1 FROM TbTaxasPagas WHERE Cod_Tax = OLD.Cod_Tax)
           OR EXISTS (SELECT 1 FROM TbServicosNFEmi WHERE Cod_Tax = OLD.Cod_Tax) THEN
            RAISE EXCEPTION 'Taxa já cobrada de alunos; não pode ser excluída.' USING ERRCODE = 'foreign_key_violation';
        END IF;
    ELSIF TG_TABLE_NAME = 'tbplaconta' THEN
        IF EXISTS (SELECT 1 FROM TbOpeCaixa
                    WHERE COALESCE(Flg_Mtz, 'S') = 'S' AND OLD.Num_Cnt IN (Num_CntDeb, Num_CntCre)) THEN
            RAISE EXCEPTION 'Conta % associada a operações de caixa; não pode ser excluída.', OLD.Num_Cnt
                USING ERRCODE = 'foreign_key_violation';
        END IF;
    ELSIF TG_TABLE_NAME = 'tbtipbolsa' THEN
        IF EXISTS (SELECT 1 FROM TbFCB WHERE Num_Per = OLD.Num_Per AND Cod_TipBol = OLD.Cod_TipBol) THEN
            RAISE EXCEPTION 'Tipo de bolsa usado em comprovações de bolsa de alunos; não pode ser excluído.'
                USING ERRCODE = 'foreign_key_violation';
        END IF;
    END IF;
    RETURN OLD;
END
$$;
DROP TRIGGER IF EXISTS TgDelCFO ON dbo.TbCFO;
CREATE TRIGGER TgDelCFO BEFORE DELETE ON dbo.TbCFO FOR EACH ROW EXECUTE FUNCTION dbo.TgDelCadastroFinanceiro();
DROP TRIGGER IF EXISTS TgDelTaxas ON dbo.TbTaxas;
CREATE TRIGGER TgDelTaxas BEFORE DELETE ON dbo.TbTaxas FOR EACH ROW EXECUTE FUNCTION dbo.TgDelCadastroFinanceiro();
DROP TRIGGER IF EXISTS TgDelPlaConta ON dbo.TbPlaConta;
CREATE TRIGGER TgDelPlaConta BEFORE DELETE ON dbo.TbPlaConta
    FOR EACH ROW EXECUTE FUNCTION dbo.TgDelCadastroFinanceiro();
DROP TRIGGER IF EXISTS TgDelTipBolsa ON dbo.TbTipBolsa;
CREATE TRIGGER TgDelTipBolsa BEFORE DELETE ON dbo.TbTipBolsa
    FOR EACH ROW EXECUTE FUNCTION dbo.TgDelCadastroFinanceiro();

-- Adopting the standard chart: the accounts of the branch and the accounts of every delivered operation, in
-- the caller's transaction. Refused without the branch's accounting code, or when the branch's chart is not
-- empty. Returns the number of accounts inserted.
CREATE OR REPLACE FUNCTION dbo.SpAdotaPlanoPadrao(pSglUni varchar, OUT Result integer)
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_cod_cnt varchar;
BEGIN
    PERFORM ExigeUsuarioAtivo();
    SELECT NULLIF(btrim(Cod_Cnt), '') INTO v_cod_cnt FROM TbUnidades WHERE Sgl_Uni = pSglUni;
    IF v_cod_cnt IS NULL THEN
        RAISE EXCEPTION 'Informe o código contábil da filial no cadastro de filiais.'
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('TbPlaConta:' || pSglUni));
    IF EXISTS (SELECT 1 FROM TbPlaConta WHERE Sgl_Uni = pSglUni) THEN
        RAISE EXCEPTION 'O plano de contas da filial já foi cadastrado.' USING ERRCODE = 'unique_violation';
    END IF;
    INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt, Dsc_Cnt)
    SELECT pSglUni, v_cod_cnt || '.' || Num_Cnt, Nom_Cnt, Dsc_Cnt FROM TbPlaContaPadrao;
    GET DIAGNOSTICS Result = ROW_COUNT;
    UPDATE TbOpeCaixa o
       SET Num_CntDeb = CASE WHEN p.Num_CntDeb IS NOT NULL THEN v_cod_cnt || '.' || p.Num_CntDeb END,
           Num_CntCre = CASE WHEN p.Num_CntCre IS NOT NULL THEN v_cod_cnt || '.' || p.Num_CntCre END
      FROM TbOpeCaixaPadrao p
     WHERE p.Cod_Ope = o.Cod_Ope;
END
$$;
