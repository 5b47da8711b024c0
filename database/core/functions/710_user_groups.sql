-- A group is kept while users belong to it (they could no longer log in without it), and the administrators'
-- group 1 is never deleted.
CREATE OR REPLACE FUNCTION dbo.TgTbGrpUsuExclusao()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF OLD.Cod_Grp = 1 THEN
        RAISE EXCEPTION 'O grupo dos administradores não pode ser excluído.';
    END IF;
    IF EXISTS (SELECT 1 FROM TbUsuarios WHERE Cod_Grp = OLD.Cod_Grp) THEN
        RAISE EXCEPTION 'Este grupo possui usuários e não pode ser excluído.' USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN OLD;
END
$$;

DROP TRIGGER IF EXISTS TgTbGrpUsuExclusao ON dbo.TbGrpUsu;
CREATE TRIGGER TgTbGrpUsuExclusao BEFORE DELETE ON dbo.TbGrpUsu
FOR EACH ROW EXECUTE FUNCTION dbo.TgTbGrpUsuExclusao();
