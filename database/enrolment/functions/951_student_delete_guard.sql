-- A student is deleted only when nothing but his own row holds him: the student screen deletes his school
-- history first and asks the server which tables still hold him (FnTabelasDoAluno); a delete sent another way
-- is judged the same, so his instalments, payments and enrolments are never left without their student.
CREATE OR REPLACE FUNCTION dbo.TgDelAluno()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vTabela text := (SELECT T FROM FnTabelasDoAluno(OLD.Cod_Alu) T LIMIT 1);
BEGIN
    IF vTabela IS NULL AND EXISTS (SELECT 1 FROM TbMatricula M WHERE M.Cod_Alu = OLD.Cod_Alu) THEN
        vTabela := 'tbmatricula';
    END IF;
    IF vTabela IS NOT NULL THEN
        RAISE EXCEPTION 'linha de % em uso em %', TG_TABLE_NAME, vTabela
            USING ERRCODE = 'foreign_key_violation', SCHEMA = 'dbo', TABLE = vTabela;
    END IF;
    RETURN OLD;
END
$$;

DROP TRIGGER IF EXISTS TgDelAluno ON dbo.TbAlunos;
CREATE TRIGGER TgDelAluno BEFORE DELETE ON dbo.TbAlunos FOR EACH ROW EXECUTE FUNCTION dbo.TgDelAluno();
