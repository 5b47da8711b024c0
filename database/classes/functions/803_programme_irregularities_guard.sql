-- A class's programme is kept by the programme's screen (and goes with its class in the classes' register), its
-- irregularities by the teachers' and the secretary's irregularity screens; the diary opens the programme's and
-- the teachers' screens too. A program user writes them only with one of those rights. The diary's and the
-- generations' functions run as the owner and pass.
SELECT dbo.GuardaPorDireito('dbo.TbFPATurma', 'MitOpeFPA', 'MitOpeFCH', 'MitCadTur');
SELECT dbo.GuardaPorDireito('dbo.TbRit', 'MitOpeRITPro', 'MitOpeRITSec', 'MitOpeFCH');

-- A programme's activity is dated on a day its class can have had a lesson, as the diary's posts are; the
-- server's own functions check their dates themselves.
CREATE OR REPLACE FUNCTION dbo.TgDiaDoPrograma()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF NOT FnDonoDoEsquema() AND (TG_OP = 'INSERT' OR NEW.Dat_Aul IS DISTINCT FROM OLD.Dat_Aul) THEN
        PERFORM ExigeDiaDoPeriodoDaTurma(NEW.Num_Per, NEW.Cod_Cur, NEW.Num_Niv, NEW.Num_Tur, NEW.Dat_Aul::date);
    END IF;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS TgDiaDoPrograma ON dbo.TbFPATurma;
CREATE TRIGGER TgDiaDoPrograma BEFORE INSERT OR UPDATE OF Dat_Aul ON dbo.TbFPATurma
    FOR EACH ROW WHEN (NEW.Dat_Aul IS NOT NULL) EXECUTE FUNCTION dbo.TgDiaDoPrograma();
