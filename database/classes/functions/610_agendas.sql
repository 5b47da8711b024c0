-- The director's agenda ('D') is written only by holders of its right, whatever the client.
CREATE OR REPLACE FUNCTION dbo.TgAgendaDiretor()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF (TG_OP <> 'INSERT' AND OLD.Flg_DirSec = 'D') OR (TG_OP <> 'DELETE' AND NEW.Flg_DirSec = 'D') THEN
        PERFORM ExigeDireitoSalvoDono('BtAgdDir', 'Usuário sem acesso à agenda do diretor.');
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
DROP TRIGGER IF EXISTS TgAgendaDiretor ON dbo.TbAgendas;
CREATE TRIGGER TgAgendaDiretor BEFORE INSERT OR UPDATE OR DELETE ON dbo.TbAgendas
    FOR EACH ROW EXECUTE FUNCTION dbo.TgAgendaDiretor();
