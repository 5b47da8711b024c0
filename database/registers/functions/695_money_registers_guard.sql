-- The money registers (fee values, price tables and groups, payment plans and exam payment conditions, products,
-- cash operations and the chart of accounts, the states' ICMS rates) are what the server prices and books receipts
-- and documents from: a program user writes them only when his group holds the right of a screen that keeps them. The server's own functions (run as the owner) and the build pass.
-- The trigger's arguments are the rights, any of which allows the write (a deleted payment plan takes its exam
-- payment conditions with it, so the plans' screen keeps those too).

-- Refuses a program user whose group holds none of pDireitos; the owner (the server's own functions, the build)
-- passes.
CREATE OR REPLACE FUNCTION dbo.ExigeDireitoDeCadastro(pDireitos text[])
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF NOT FnDonoDoEsquema() AND NOT TemUmDosDireitos(pDireitos::varchar[]) THEN
        RAISE EXCEPTION 'Você não tem permissão para alterar este cadastro.' USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION dbo.TgCadastroPorDireito()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    -- The owner asked first: the server's own functions, which fire these guards most, skip the nested call.
    IF NOT FnDonoDoEsquema() THEN
        PERFORM ExigeDireitoDeCadastro(TG_ARGV);
    END IF;
    RETURN NULL;
END
$$;

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES ('TbTaxas', ARRAY['MitVlrTax']),
                                   ('TbPrecos', ARRAY['MitMenGrpFil']),
                                   ('TbPlanoPgto', ARRAY['MitVenAcrParMen']),
                                   ('TbProdutos', ARRAY['MitPrcLiv', 'MitPrcOutPrd']),
                                   ('TbOpeCaixa', ARRAY['MitPlaCnt']),
                                   ('TbPlaConta', ARRAY['MitPlaCnt']),
                                   ('TbGrpPrc', ARRAY['MitGrpPrc1']),
                                   ('TbCoPrvPgt', ARRAY['MitCndPrvPag', 'MitVenAcrParMen']),
                                   ('TbUF', ARRAY['MitUF'])) AS T(tabela, direitos) LOOP
        EXECUTE format('DROP TRIGGER IF EXISTS TgDonoGuardaDireito ON dbo.%I', lower(r.tabela));
        EXECUTE format('CREATE TRIGGER TgDonoGuardaDireito BEFORE INSERT OR UPDATE OR DELETE ON dbo.%I '
                       'FOR EACH STATEMENT WHEN (NOT pg_catalog.has_schema_privilege(''dbo'', ''CREATE'')) '
                       'EXECUTE FUNCTION dbo.TgCadastroPorDireito(%s)',
                       lower(r.tabela), (SELECT string_agg(quote_literal(d), ', ') FROM unnest(r.direitos) d));
    END LOOP;
END
$$;
