-- An enrolment's creation moment is the server's: a course-line enrolment is priced at the price in force on
-- that day, so a moment chosen by the user would choose his price. A program user's insert takes the server's
-- clock and his update never changes it; the server's own functions (run as the owner) and the build pass.
CREATE OR REPLACE FUNCTION dbo.TgMomentoMatricula()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF FnDonoDoEsquema() THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        NEW.Dat_Cri := LOCALTIMESTAMP(0);
    ELSIF NEW.Dat_Cri IS DISTINCT FROM OLD.Dat_Cri THEN
        RAISE EXCEPTION 'A data da matrícula é registrada somente pelo servidor.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS TgDonoGuardaMomento ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaMomento BEFORE INSERT OR UPDATE OF Dat_Cri ON dbo.TbMatricula
    FOR EACH ROW WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE')) EXECUTE FUNCTION dbo.TgMomentoMatricula();
