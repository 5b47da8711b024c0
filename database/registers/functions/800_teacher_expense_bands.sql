-- Teacher expense bases of regular courses: the bands of average students of one level and letter never share
-- a value, so that the expense control finds one band per class. Checked under a lock per level and letter, so
-- two workstations cannot store overlapping bands at once.
CREATE OR REPLACE FUNCTION dbo.TgDespProfCurReg()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeLeituraConfirmada();
    PERFORM pg_advisory_xact_lock(hashtext('TbDespProfCurReg'), hashtext(NEW.Cod_Cur || '/' || NEW.Num_Niv || '/' || NEW.Let));
    IF NEW.Fxa_Ini > NEW.Fxa_Fim OR EXISTS (
        SELECT 1 FROM TbDespProfCurReg D
         WHERE D.Cod_Cur = NEW.Cod_Cur AND D.Num_Niv = NEW.Num_Niv AND D.Let = NEW.Let
           AND D.Fxa_Ini <= NEW.Fxa_Fim AND D.Fxa_Fim >= NEW.Fxa_Ini
           AND (TG_OP = 'INSERT' OR (D.Cod_Cur, D.Num_Niv, D.Let, D.Fxa_Ini, D.Fxa_Fim)
                                    IS DISTINCT FROM (OLD.Cod_Cur, OLD.Num_Niv, OLD.Let, OLD.Fxa_Ini, OLD.Fxa_Fim))) THEN
        RAISE EXCEPTION 'Intervalo de Faixas inválido !' USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgDespProfCurReg ON dbo.TbDespProfCurReg;
CREATE TRIGGER TgDespProfCurReg BEFORE INSERT OR UPDATE ON dbo.TbDespProfCurReg
    FOR EACH ROW EXECUTE FUNCTION dbo.TgDespProfCurReg();
