-- The delete guard of the registers (see TbVinculos).

-- The tables whose rows refer to the row pRegistro (a JSON object of the register's row, columns by name)
-- of table pTabela, in the order of TbVinculos, each once. A referring table that does not exist, or a key
-- with a null part, refers to nothing.
CREATE OR REPLACE FUNCTION dbo.FnTabelasQueUsam(pTabela text, pRegistro jsonb)
RETURNS SETOF text
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp AS $$
DECLARE
    v        record;
    vMae     text[];
    vFil     text[];
    vTabela  regclass;
    vTipo    text;
    vValor   text;
    vCond    text;
    vNulo    boolean;
    vUsa     boolean;
    vAchadas text[] := '{}';
BEGIN
    FOR v IN SELECT Tab_Fil, Col_Mae, Col_Fil FROM dbo.TbVinculos
              WHERE lower(Tab_Mae) = lower(pTabela) ORDER BY Num_Ord LOOP
        CONTINUE WHEN lower(v.Tab_Fil) = ANY (vAchadas);
        vTabela := to_regclass(format('dbo.%I', lower(v.Tab_Fil)));
        CONTINUE WHEN vTabela IS NULL;
        vMae := string_to_array(lower(replace(v.Col_Mae, ' ', '')), ',');
        vFil := string_to_array(lower(replace(v.Col_Fil, ' ', '')), ',');
        vCond := '';
        vNulo := false;
        FOR i IN 1 .. array_length(vMae, 1) LOOP
            vValor := pRegistro ->> vMae[i];
            IF vValor IS NULL THEN
                vNulo := true;
                EXIT;
            END IF;
            SELECT format_type(a.atttypid, a.atttypmod) INTO vTipo
              FROM pg_attribute a
             WHERE a.attrelid = vTabela AND a.attname = vFil[i] AND NOT a.attisdropped;
            IF vTipo IS NULL THEN
                RAISE EXCEPTION 'TbVinculos: coluna % não existe em %.', vFil[i], v.Tab_Fil;
            END IF;
            vCond := vCond || CASE WHEN i > 1 THEN ' AND ' ELSE '' END
                     || format('%I = CAST(rtrim($1 ->> %L) AS %s)', vFil[i], vMae[i], vTipo);
        END LOOP;
        CONTINUE WHEN vNulo;
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE %s)', vTabela, vCond) INTO vUsa USING pRegistro;
        IF vUsa THEN
            vAchadas := vAchadas || lower(v.Tab_Fil);
            RETURN NEXT v.Tab_Fil;
        END IF;
    END LOOP;
END $$;

-- Refuses to delete a row other tables refer to. The referring tables are first locked against writes until
-- the delete's transaction ends (waiting for writes in progress), so that a row another workstation is adding
-- right now is seen, and none is added meanwhile. It runs as its owner: locking needs more than users may do
-- on some referring tables (the cash books), and it reads and locks only. The message starts in lower case,
-- as the server's own do, so that the programs word it (naming the screens that use the row) instead of
-- showing table names.
CREATE OR REPLACE FUNCTION dbo.TrgImpedeExclusaoEmUso()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = dbo, public, pg_temp AS $$
DECLARE
    vTabela text;
    vFilha  regclass;
BEGIN
    FOR vFilha IN SELECT DISTINCT to_regclass(format('dbo.%I', lower(Tab_Fil))) FROM dbo.TbVinculos
                   WHERE lower(Tab_Mae) = lower(TG_TABLE_NAME) LOOP
        CONTINUE WHEN vFilha IS NULL;
        EXECUTE format('LOCK TABLE %s IN SHARE MODE', vFilha);
    END LOOP;
    SELECT t INTO vTabela FROM dbo.FnTabelasQueUsam(TG_TABLE_NAME, to_jsonb(OLD)) AS t LIMIT 1;
    IF vTabela IS NOT NULL THEN
        RAISE EXCEPTION 'linha de % em uso em %', TG_TABLE_NAME, vTabela
            USING ERRCODE = 'foreign_key_violation', SCHEMA = 'dbo', TABLE = lower(vTabela);
    END IF;
    RETURN OLD;
END $$;

-- One guard trigger on every table that TbVinculos names as a register.
DO $$
DECLARE
    vTabela text;
BEGIN
    FOR vTabela IN SELECT DISTINCT lower(Tab_Mae) FROM dbo.TbVinculos LOOP
        CONTINUE WHEN to_regclass(format('dbo.%I', vTabela)) IS NULL;
        EXECUTE format('DROP TRIGGER IF EXISTS TrgExclusaoEmUso ON dbo.%I', vTabela);
        EXECUTE format('CREATE TRIGGER TrgExclusaoEmUso BEFORE DELETE ON dbo.%I '
                       'FOR EACH ROW EXECUTE FUNCTION dbo.TrgImpedeExclusaoEmUso()', vTabela);
    END LOOP;
END $$;
