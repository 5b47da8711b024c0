-- A text a server function composes for a bounded column (a history, a description, a justification) out of
-- registered names and codes, cut to the column's declared length keeping its start: the longest names the
-- registers allow never make the write fail. A column without a length keeps the whole text.
CREATE OR REPLACE FUNCTION dbo.FnCabeNaColuna(pTexto text, pTabela regclass, pColuna name)
RETURNS text
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT CASE WHEN coalesce(max(a.atttypmod), -1) > 4 THEN left(pTexto, max(a.atttypmod) - 4) ELSE pTexto END
  FROM pg_catalog.pg_attribute a
 WHERE a.attrelid = pTabela AND a.attname = lower(pColuna) AND NOT a.attisdropped
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnCabeNaColuna(text, regclass, name) FROM PUBLIC, "Usuarios";
