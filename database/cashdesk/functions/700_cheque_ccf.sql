-- TbCheques.Num_CCF is always the CCF of the cheque's bulletin, whoever writes the cheque or moves it to
-- another bulletin, and follows the bulletin should its CCF change.
CREATE OR REPLACE FUNCTION dbo.FnTgChequeCCF() RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    NEW.Num_CCF := (SELECT B.Num_CCF FROM TbBCX B WHERE B.Sgl_Uni = NEW.Sgl_Uni AND B.Num_BCX = NEW.Num_BCX);
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgChequeCCF ON dbo.TbCheques;
CREATE TRIGGER TgChequeCCF BEFORE INSERT OR UPDATE OF Sgl_Uni, Num_BCX, Num_CCF ON dbo.TbCheques
    FOR EACH ROW EXECUTE FUNCTION dbo.FnTgChequeCCF();

CREATE OR REPLACE FUNCTION dbo.FnTgBcxCCFCheques() RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    UPDATE TbCheques C SET Num_CCF = NEW.Num_CCF WHERE C.Sgl_Uni = NEW.Sgl_Uni AND C.Num_BCX = NEW.Num_BCX;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS TgBcxCCFCheques ON dbo.TbBCX;
CREATE TRIGGER TgBcxCCFCheques AFTER UPDATE OF Num_CCF ON dbo.TbBCX
    FOR EACH ROW WHEN (OLD.Num_CCF IS DISTINCT FROM NEW.Num_CCF) EXECUTE FUNCTION dbo.FnTgBcxCCFCheques();
