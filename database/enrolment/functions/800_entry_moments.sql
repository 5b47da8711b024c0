-- Rows of the prospect tables (TbLIEV, TbCCT) are keyed by period and the moment they were entered, to the
-- second. An inclusion always inserts: the server stamps the moment with its clock or, when the period already
-- holds that second, the next free one. Inclusions of one period take their turn (a transaction lock per table
-- and period), so two workstations saving in the same second get two rows and never change each other's.
CREATE OR REPLACE FUNCTION dbo.FnMomentoEntrada()
RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    vMomento timestamp(0) := LOCALTIMESTAMP(0);
    vLivre boolean;
BEGIN
    PERFORM ExigeLeituraConfirmada();
    PERFORM pg_advisory_xact_lock(hashtext(TG_TABLE_NAME || ':' || NEW.Num_Per));
    LOOP
        EXECUTE format('SELECT NOT EXISTS (SELECT 1 FROM dbo.%I WHERE Num_Per = $1 AND Dat = $2)', TG_TABLE_NAME)
            INTO vLivre USING NEW.Num_Per, vMomento;
        EXIT WHEN vLivre;
        vMomento := vMomento + interval '1 second';
    END LOOP;
    NEW.Dat := vMomento;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS TrTbLIEV_Momento ON dbo.TbLIEV;
CREATE TRIGGER TrTbLIEV_Momento BEFORE INSERT ON dbo.TbLIEV FOR EACH ROW EXECUTE FUNCTION dbo.FnMomentoEntrada();
DROP TRIGGER IF EXISTS TrTbCCT_Momento ON dbo.TbCCT;
CREATE TRIGGER TrTbCCT_Momento BEFORE INSERT ON dbo.TbCCT FOR EACH ROW EXECUTE FUNCTION dbo.FnMomentoEntrada();
