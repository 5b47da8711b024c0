-- Names and descriptions sort as a Brazilian dictionary does ("Ábaco" before "Bruno", "Ícaro" before "Nelson",
-- "Çarina" among the C's), not by the bytes of their UTF-8 form. The ICU collation is deterministic, so equality,
-- unique keys and LIKE keep their byte meaning; only the order changes. Every varchar column whose name says it is
-- a name or a description (Nom_*, Dsc_*, sNom*, sDsc*) takes it, on every update, so a column added later by any
-- area follows the rule too. The exceptions are names of the system's own things, compared byte by byte with
-- catalog names or logins, and labels that no list orders.
CREATE COLLATION IF NOT EXISTS dbo.PtBr (provider = icu, locale = 'pt-BR');

DO $$
DECLARE
    c record;
BEGIN
    FOR c IN
        SELECT t.relname AS tabela, a.attname AS coluna, format_type(a.atttypid, a.atttypmod) AS tipo
          FROM pg_attribute a
          JOIN pg_class t ON t.oid = a.attrelid
          JOIN pg_namespace n ON n.oid = t.relnamespace
         WHERE n.nspname = 'dbo' AND t.relkind IN ('r', 'p') AND NOT t.relispartition AND a.attnum > 0 AND NOT a.attisdropped
           AND a.atttypid = 'varchar'::regtype
           AND a.attname ~ '^(nom_|dsc_|snom|sdsc)'
           AND a.attcollation <> 'dbo.ptbr'::regcollation
           AND (t.relname || '.' || a.attname) <> ALL (ARRAY[
                   'tbusuarios.nom_usu', 'tbusuarios.dsc_snh', 'tbfalhaconfaula.nom_usu',
                   'tbfuncoes.nom_obj', 'tbdirsequencia.nom_obj', 'tbdirsequencia.nom_seq',
                   'tbctrsequencia.nom_seq', 'tbnomsequencia.nom_seq', 'tbnomsequencia.nom_tab',
                   'tbnomsequencia.nom_col', 'tbscriptsaplicados.nom_arq', 'tbposcamposnf.nom_cmp',
                   'tbmatricula.dsc_tpm', 'tbfpaturma.dsc_and'])
    LOOP
        EXECUTE format('ALTER TABLE dbo.%I ALTER COLUMN %I TYPE %s COLLATE dbo.PtBr', c.tabela, c.coluna, c.tipo);
    END LOOP;
END
$$;
