-- The server charges a late instalment from its period's fine and interest and from its plan's due dates, so
-- those rows are money registers too: a program user writes a period only with the initial register's or the
-- late-payment screen's right, and changes its fine and interest only with the late-payment screen's; the plans'
-- due dates only with the payment plans' right. The server's own functions (run as the owner) and the build pass.
CREATE OR REPLACE FUNCTION dbo.TgMultaPeriodoPorDireito()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF FnDonoDoEsquema()
       OR TemDireito('MitMulAtrPag') THEN
        RETURN NEW;
    END IF;
    RAISE EXCEPTION 'A multa e os juros do período só são alterados por quem tem acesso à tela que os mantém.'
        USING ERRCODE = 'insufficient_privilege';
END
$$;

DROP TRIGGER IF EXISTS TgDonoGuardaMulta ON dbo.TbPeriodos;
CREATE TRIGGER TgDonoGuardaMulta BEFORE UPDATE ON dbo.TbPeriodos FOR EACH ROW
    WHEN ((OLD.Per_Mul, OLD.Flg_Fxo, OLD.Per_JurMor, OLD.Tip_JurMor, OLD.Num_DiaAtr)
          IS DISTINCT FROM (NEW.Per_Mul, NEW.Flg_Fxo, NEW.Per_JurMor, NEW.Tip_JurMor, NEW.Num_DiaAtr))
    EXECUTE FUNCTION dbo.TgMultaPeriodoPorDireito();

-- A new period comes with its fine and interest from the late-payment screen only (the initial register's new
-- period carries none, its fine kind the column's default).
DROP TRIGGER IF EXISTS TgDonoGuardaMultaNova ON dbo.TbPeriodos;
CREATE TRIGGER TgDonoGuardaMultaNova BEFORE INSERT ON dbo.TbPeriodos FOR EACH ROW
    WHEN (NEW.Per_Mul IS NOT NULL OR coalesce(NEW.Flg_Fxo, 'F') <> 'F' OR NEW.Per_JurMor IS NOT NULL
          OR NEW.Tip_JurMor IS NOT NULL OR NEW.Num_DiaAtr IS NOT NULL)
    EXECUTE FUNCTION dbo.TgMultaPeriodoPorDireito();

DROP TRIGGER IF EXISTS TgDonoGuardaDireito ON dbo.TbPeriodos;
CREATE TRIGGER TgDonoGuardaDireito BEFORE INSERT OR UPDATE OR DELETE ON dbo.TbPeriodos
    FOR EACH STATEMENT WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE'))
    EXECUTE FUNCTION dbo.TgCadastroPorDireito('MitCadIni', 'MitMulAtrPag');

DROP TRIGGER IF EXISTS TgDonoGuardaDireito ON dbo.TbDatVen;
CREATE TRIGGER TgDonoGuardaDireito BEFORE INSERT OR UPDATE OR DELETE ON dbo.TbDatVen
    FOR EACH STATEMENT WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE'))
    EXECUTE FUNCTION dbo.TgCadastroPorDireito('MitVenAcrParMen');
