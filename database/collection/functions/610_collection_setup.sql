-- Tolbrin's initial register: the folders of the remittance and return files and the bank fee of a title,
-- kept in the branch's parameter row. The folders are absolute and end in "/" (the program checks that they
-- exist and can be written on its workstation).
DROP FUNCTION IF EXISTS dbo.SpGrvCadIniCobranca(varchar, varchar, numeric);
CREATE FUNCTION dbo.SpGrvCadIniCobranca(pPathArqCobRem varchar, pPathArqCobRet varchar, pTaxBcoCob numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeDireito('MnuConfigurarCobranca', 'Usuário sem permissão para alterar o cadastro inicial da cobrança.');
    IF coalesce(pPathArqCobRem, '') !~ '^/.*/$' OR coalesce(pPathArqCobRet, '') !~ '^/.*/$'
       OR length(pPathArqCobRem) > 255 OR length(pPathArqCobRet) > 255 THEN
        RAISE EXCEPTION 'Informe as pastas de remessa e de retorno completas, terminadas em "/".';
    END IF;
    IF pTaxBcoCob IS NULL OR pTaxBcoCob = 'NaN' OR pTaxBcoCob < 0 OR pTaxBcoCob >= 10000000000 THEN
        RAISE EXCEPTION 'Valor da tarifa bancária inválido.';
    END IF;
    UPDATE TbParametros
       SET PathArqCobRem = pPathArqCobRem, PathArqCobRet = pPathArqCobRet, TaxBcoCob = round(pTaxBcoCob, 2);
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Os parâmetros da filial não estão cadastrados.';
    END IF;
END
$$;
