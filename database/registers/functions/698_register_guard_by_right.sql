-- Puts the register guard (TgCadastroPorDireito, registers/functions/695) in front of a table: a program user
-- writes it only when his group holds one of the rights given. For the areas' guard scripts, not for users.
CREATE OR REPLACE FUNCTION dbo.GuardaPorDireito(pTabela regclass, VARIADIC pDireitos text[])
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    EXECUTE format('DROP TRIGGER IF EXISTS TgDonoGuardaDireito ON %s', pTabela);
    EXECUTE format('CREATE TRIGGER TgDonoGuardaDireito BEFORE INSERT OR UPDATE OR DELETE ON %s '
                   'FOR EACH STATEMENT WHEN (NOT pg_catalog.has_schema_privilege(''dbo'', ''CREATE'')) '
                   'EXECUTE FUNCTION dbo.TgCadastroPorDireito(%s)',
                   pTabela, (SELECT string_agg(quote_literal(d), ', ') FROM unnest(pDireitos) d));
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.GuardaPorDireito(regclass, text[]) FROM PUBLIC, "Usuarios";
