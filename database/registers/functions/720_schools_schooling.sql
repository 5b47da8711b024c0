-- Schools, districts, school grades and schooling grades: what may be deleted.

-- A district in use by a school, or a school or grade in use by a student, stays.
CREATE OR REPLACE FUNCTION dbo.TgDelEscolaBairroSerie()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    -- Each branch names only its own table's columns: the others are not in OLD.
    IF TG_TABLE_NAME = 'tbbairros' THEN
        IF EXISTS (SELECT 1 FROM TbEscolas WHERE iCodBai = OLD.iCodBai) THEN
            RAISE EXCEPTION 'O bairro está em uso por escolas e não pode ser excluído.' USING ERRCODE = 'foreign_key_violation';
        END IF;
    ELSIF TG_TABLE_NAME = 'tbescolas' THEN
        IF EXISTS (SELECT 1 FROM TbAlunos WHERE iCodEsc = OLD.iCodEsc) THEN
            RAISE EXCEPTION 'A escola está em uso por alunos e não pode ser excluída.' USING ERRCODE = 'foreign_key_violation';
        END IF;
    ELSIF EXISTS (SELECT 1 FROM TbAlunos WHERE sCodSer = OLD.sCodSer) THEN
        RAISE EXCEPTION 'A série está em uso por alunos e não pode ser excluída.' USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN OLD;
END
$$;
DROP TRIGGER IF EXISTS TgDelBairro ON dbo.TbBairros;
CREATE TRIGGER TgDelBairro BEFORE DELETE ON dbo.TbBairros FOR EACH ROW EXECUTE FUNCTION dbo.TgDelEscolaBairroSerie();
DROP TRIGGER IF EXISTS TgDelEscola ON dbo.TbEscolas;
CREATE TRIGGER TgDelEscola BEFORE DELETE ON dbo.TbEscolas FOR EACH ROW EXECUTE FUNCTION dbo.TgDelEscolaBairroSerie();
DROP TRIGGER IF EXISTS TgDelSerie ON dbo.TbSeries;
CREATE TRIGGER TgDelSerie BEFORE DELETE ON dbo.TbSeries FOR EACH ROW EXECUTE FUNCTION dbo.TgDelEscolaBairroSerie();

-- A schooling grade's recommended levels go with it.
CREATE OR REPLACE FUNCTION dbo.TgDelEscolaridade()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    DELETE FROM TbEscNiv WHERE Cod_Esc = OLD.Cod_Esc;
    RETURN OLD;
END
$$;
DROP TRIGGER IF EXISTS TgDelEscolaridade ON dbo.TbEscolaridade;
CREATE TRIGGER TgDelEscolaridade AFTER DELETE ON dbo.TbEscolaridade FOR EACH ROW EXECUTE FUNCTION dbo.TgDelEscolaridade();
