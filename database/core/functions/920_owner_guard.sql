-- Whether the statement runs as the owner of the schema: the server's own functions (SECURITY DEFINER) and the
-- build do, a program user never does. Only the owner may create in the schema (program users hold USAGE, and the
-- check below keeps it so), so the privilege names him. A plain expression, without SET, so that current_user
-- stays the caller's and the planner inlines it into the functions that ask it. The guards' triggers ask the same
-- privilege in their WHEN, written out: a function there, even one inlined, is parsed again at every statement.
CREATE OR REPLACE FUNCTION dbo.FnDonoDoEsquema()
RETURNS boolean
LANGUAGE sql
STABLE
AS $$
SELECT pg_catalog.has_schema_privilege(current_user, 'dbo', 'CREATE')
$$;

DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_catalog.pg_namespace N, aclexplode(N.nspacl) A
                WHERE N.nspname = 'dbo' AND A.privilege_type = 'CREATE' AND A.grantee <> N.nspowner) THEN
        RAISE EXCEPTION 'Somente o dono do esquema dbo pode criar objetos nele: retire o privilégio CREATE dos demais papéis.';
    END IF;
END
$$;

-- Rows that carry money or an enrolment's status are written by the server's own functions and triggers,
-- which run as the owner of the schema (SECURITY DEFINER): inside them current_user is the owner, and nothing a
-- program user runs (a statement, a function or trigger of his own, a temporary one) can be. Tables a screen
-- still writes on the user's connection keep their grants and put this trigger in front of their own ones
-- (its name sorts first, so it sees the values the user sent): it refuses what only those functions may do.
--
-- Not SECURITY DEFINER, so that current_user stays the one the statement runs as. The trigger's arguments:
--   0  the refusal, in Portuguese;
--   1  the name of a function (old jsonb, new jsonb) → boolean telling whether the change touches a guarded row
--      (old is null on insert, new on delete), or '' when every row is guarded;
--   2… the guarded columns: an update is refused only when one of them changes, an insert only when one is
--      given a value; none listed, any change or insert is. A delete is refused whenever the row is guarded.
CREATE OR REPLACE FUNCTION dbo.TgSoFuncoesDoDono()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vVelho jsonb;
    vNovo jsonb;
    vColunas text[];
    vGuardada boolean := true;
BEGIN
    IF FnDonoDoEsquema() THEN
        RETURN CASE TG_OP WHEN 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    vColunas := ARRAY(SELECT lower(c) FROM unnest(TG_ARGV[2:]) c);
    IF TG_OP <> 'INSERT' THEN
        vVelho := to_jsonb(OLD);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        vNovo := to_jsonb(NEW);
    END IF;
    IF TG_OP = 'UPDATE' AND NOT EXISTS (SELECT 1 FROM jsonb_object_keys(vNovo) k
                                         WHERE (cardinality(vColunas) = 0 OR k = ANY (vColunas))
                                           AND vVelho -> k IS DISTINCT FROM vNovo -> k) THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' AND cardinality(vColunas) > 0
       AND NOT EXISTS (SELECT 1 FROM unnest(vColunas) k WHERE vNovo -> k IS DISTINCT FROM 'null'::jsonb) THEN
        RETURN NEW;
    END IF;
    IF coalesce(TG_ARGV[1], '') <> '' THEN
        EXECUTE format('SELECT %s($1, $2)', TG_ARGV[1]::regproc) INTO vGuardada USING vVelho, vNovo;
    END IF;
    IF coalesce(vGuardada, false) THEN
        RAISE EXCEPTION '%', TG_ARGV[0] USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN CASE TG_OP WHEN 'DELETE' THEN OLD ELSE NEW END;
END
$$;
