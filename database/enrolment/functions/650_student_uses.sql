-- The tables, other than the student's own row and his school history, holding rows of a student: a student
-- is deleted with his history only when none does. Reads every table with a Cod_Alu column, so it runs as
-- the owner; it gives nothing but table names.
CREATE OR REPLACE FUNCTION dbo.FnTabelasDoAluno(pCodAlu integer)
RETURNS SETOF text
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    t record;
    vUsa boolean;
BEGIN
    PERFORM ExigeUsuarioAtivo();
    FOR t IN SELECT c.relname::text AS Tabela, a.attname::text AS Coluna
               FROM pg_attribute a
               JOIN pg_class c ON c.oid = a.attrelid
               JOIN pg_namespace n ON n.oid = c.relnamespace
              WHERE n.nspname = 'dbo' AND c.relkind IN ('r', 'p') AND lower(a.attname) = 'cod_alu'
                AND NOT a.attisdropped AND lower(c.relname) NOT IN ('tbalunos', 'tbmatricula')
              ORDER BY c.relname LOOP
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM dbo.%I WHERE %I = $1)', t.Tabela, t.Coluna) INTO vUsa USING pCodAlu;
        IF vUsa THEN
            RETURN NEXT t.Tabela;
        END IF;
    END LOOP;
END
$$;
REVOKE ALL ON FUNCTION dbo.FnTabelasDoAluno(integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.FnTabelasDoAluno(integer) TO "Usuarios";
