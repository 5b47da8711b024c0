-- The front desk's placement log is what the information-service statistic (EAI) counts: a program user only adds
-- to it, from the information screen (or the classification-test list that opens it), as himself, at the server's
-- clock and in the own branch. The build and the demo write it as they are.
CREATE OR REPLACE FUNCTION dbo.TgGravaLogAtd()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF EhLoginDoSistema(session_user::varchar) THEN
        PERFORM ExigeUmDosDireitos(ARRAY['MitAtdInf', 'MitCCT'],
                                   'Usuário sem permissão para registrar atendimentos para informações.');
        NEW.Cod_Usu := UsuarioConectado();
        NEW.Dat_Cri := LOCALTIMESTAMP(0);
        NEW.Sgl_Uni := FnFilialPropria();
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgDonoGuarda ON dbo.TbLogAtd;
CREATE TRIGGER TgDonoGuarda BEFORE INSERT ON dbo.TbLogAtd FOR EACH ROW EXECUTE FUNCTION dbo.TgGravaLogAtd();
REVOKE UPDATE, DELETE, TRUNCATE ON dbo.TbLogAtd FROM "Usuarios";

-- The sponsoring companies come with the branch's data; no screen writes them.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbEmpZIZOV FROM "Usuarios";
