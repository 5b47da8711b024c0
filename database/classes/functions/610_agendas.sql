-- The agendas are written only by holders of their rights, whatever the client: the director's ('D') by the
-- director's button's, the secretary's ('S') by the agenda screen's (which the director's rows need as well, as
-- the screen is the only way to them).
DROP TRIGGER IF EXISTS TgAgendaDiretor ON dbo.TbAgendas;
DROP FUNCTION IF EXISTS dbo.TgAgendaDiretor();
CREATE OR REPLACE FUNCTION dbo.TgAgendas()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeDireitoSalvoDono('MitAgendas', 'Usuário sem acesso às agendas.');
    IF (TG_OP <> 'INSERT' AND OLD.Flg_DirSec = 'D') OR (TG_OP <> 'DELETE' AND NEW.Flg_DirSec = 'D') THEN
        PERFORM ExigeDireitoSalvoDono('BtAgdDir', 'Usuário sem acesso à agenda do diretor.');
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
DROP TRIGGER IF EXISTS TgAgendas ON dbo.TbAgendas;
CREATE TRIGGER TgAgendas BEFORE INSERT OR UPDATE OR DELETE ON dbo.TbAgendas
    FOR EACH ROW EXECUTE FUNCTION dbo.TgAgendas();
