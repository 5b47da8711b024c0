-- Course line: a lesson's situation follows its final mark, the enrolment's final average and verdict follow its
-- lessons, and an enrolment's lessons are made, moved and removed with it.

-- Writing the final mark decides: at or above the level's pass mark (0 when none) "A", below "R"; without a
-- final mark only the released state "L" is kept. A lesson inserted keeps the situation it comes with (a
-- received transfer brings its history; a new lesson has none).
CREATE OR REPLACE FUNCTION dbo.TgSitLicMatLV()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF NEW.nNotFin IS NULL THEN
        NEW.sFlgSit := CASE WHEN NEW.sFlgSit = 'L' THEN 'L' END;
    ELSIF NEW.nNotFin >= coalesce((SELECT N.Not_Apr FROM TbNiveis N
                                    WHERE N.Cod_Cur = NEW.Cod_Cur AND N.Num_Niv = NEW.Num_Niv), 0) THEN
        NEW.sFlgSit := 'A';
    ELSE
        NEW.sFlgSit := 'R';
    END IF;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS TgSitLicMatLV ON dbo.TbLicMatLV;
CREATE TRIGGER TgSitLicMatLV BEFORE UPDATE ON dbo.TbLicMatLV
    FOR EACH ROW EXECUTE FUNCTION dbo.TgSitLicMatLV();

-- Final average and verdict of the enrolments named (a JSON array of their keys): when every lesson has a
-- situation and one at least was evaluated, the mean of the evaluated lessons' final marks to two decimals
-- (halves away from zero) and "R" when one failed, else "A"; otherwise both empty.
CREATE OR REPLACE FUNCTION dbo.FnAtualizaMediaLV(pChaves jsonb)
RETURNS void
LANGUAGE sql
SET search_path = dbo, public, pg_temp
AS $$
    WITH Chaves AS (
        SELECT DISTINCT * FROM jsonb_to_recordset(pChaves)
            AS k(num_per varchar, cod_cur smallint, num_niv smallint, num_tur smallint, cod_alu integer)),
    Resultado AS (
        SELECT C.num_per, C.cod_cur, C.num_niv, C.num_tur, C.cod_alu,
               coalesce(bool_and(L.sFlgSit IS NOT NULL) AND bool_or(L.sFlgSit IN ('A', 'R')), false) AS Completa,
               round(avg(L.nNotFin::numeric) FILTER (WHERE L.sFlgSit IN ('A', 'R')), 2) AS Media,
               coalesce(bool_or(L.sFlgSit = 'R'), false) AS Reprovada
          FROM Chaves C
          LEFT JOIN TbLicMatLV L ON L.Num_Per = C.num_per AND L.Cod_Cur = C.cod_cur AND L.Num_Niv = C.num_niv
                                AND L.Num_Tur = C.num_tur AND L.Cod_Alu = C.cod_alu
         GROUP BY C.num_per, C.cod_cur, C.num_niv, C.num_tur, C.cod_alu),
    Novos AS (
        SELECT R.*, CASE WHEN R.Completa THEN R.Media::double precision END AS MF,
               CASE WHEN R.Completa THEN CASE WHEN R.Reprovada THEN 'R' ELSE 'A' END END AS Apr
          FROM Resultado R)
    UPDATE TbMatricula M SET Not_MF = N.MF, Flg_Apr = N.Apr
      FROM Novos N
     WHERE M.Num_Per = N.num_per AND M.Cod_Cur = N.cod_cur AND M.Num_Niv = N.num_niv AND M.Num_Tur = N.num_tur
       AND M.Cod_Alu = N.cod_alu AND (M.Not_MF IS DISTINCT FROM N.MF OR M.Flg_Apr IS DISTINCT FROM N.Apr)
$$;

-- Once per statement over the lessons it touched; as the owner, so the enrolment's verdict is the server's.
CREATE OR REPLACE FUNCTION dbo.TgMediaLicMatLV()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChaves jsonb := '[]';
BEGIN
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        vChaves := vChaves || coalesce((SELECT jsonb_agg(DISTINCT jsonb_build_object(
                       'num_per', Num_Per, 'cod_cur', Cod_Cur, 'num_niv', Num_Niv, 'num_tur', Num_Tur,
                       'cod_alu', Cod_Alu)) FROM LicNovas), '[]');
    END IF;
    IF TG_OP IN ('DELETE', 'UPDATE') THEN
        vChaves := vChaves || coalesce((SELECT jsonb_agg(DISTINCT jsonb_build_object(
                       'num_per', Num_Per, 'cod_cur', Cod_Cur, 'num_niv', Num_Niv, 'num_tur', Num_Tur,
                       'cod_alu', Cod_Alu)) FROM LicVelhas), '[]');
    END IF;
    -- A statement that touched no lesson (the creation of a regular course's enrolment) has nothing to average.
    IF vChaves <> '[]' THEN
        PERFORM FnAtualizaMediaLV(vChaves);
    END IF;
    RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS TgMediaLicMatLVIns ON dbo.TbLicMatLV;
CREATE TRIGGER TgMediaLicMatLVIns AFTER INSERT ON dbo.TbLicMatLV REFERENCING NEW TABLE AS LicNovas
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.TgMediaLicMatLV();
DROP TRIGGER IF EXISTS TgMediaLicMatLVUpd ON dbo.TbLicMatLV;
CREATE TRIGGER TgMediaLicMatLVUpd AFTER UPDATE ON dbo.TbLicMatLV
    REFERENCING OLD TABLE AS LicVelhas NEW TABLE AS LicNovas
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.TgMediaLicMatLV();
DROP TRIGGER IF EXISTS TgMediaLicMatLVDel ON dbo.TbLicMatLV;
CREATE TRIGGER TgMediaLicMatLVDel AFTER DELETE ON dbo.TbLicMatLV REFERENCING OLD TABLE AS LicVelhas
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.TgMediaLicMatLV();

-- An own enrolment (not a history entry) of a course-line course gets its level's lessons; rows already there
-- stay as they are. A received transfer brings its lessons with it. The enrolment's trigger (FnTgInsMatricula),
-- which reads the course's kind anyway, calls it, so an enrolment of another course fires nothing for it.
DROP TRIGGER IF EXISTS TgCriaLicMatLV ON dbo.TbMatricula;
DROP FUNCTION IF EXISTS dbo.TgCriaLicMatLV();
CREATE OR REPLACE FUNCTION dbo.FnCriaLicMatLV(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                              pCodAlu integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    INSERT INTO TbLicMatLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, iNumLic)
    SELECT pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu, g
      FROM TbNiveis N
     CROSS JOIN generate_series(1, coalesce(N.iQtdLicLV, 0)) g
     WHERE N.Cod_Cur = pCodCur AND N.Num_Niv = pNumNiv
    ON CONFLICT DO NOTHING;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnCriaLicMatLV(varchar, integer, integer, integer, integer) FROM PUBLIC, "Usuarios";

-- The lessons follow their enrolment's key (a change of class or level) and go when it is deleted.
CREATE OR REPLACE FUNCTION dbo.TgSegueLicMatLV()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        DELETE FROM TbLicMatLV L
         WHERE L.Num_Per = OLD.Num_Per AND L.Cod_Cur = OLD.Cod_Cur AND L.Num_Niv = OLD.Num_Niv
           AND L.Num_Tur = OLD.Num_Tur AND L.Cod_Alu = OLD.Cod_Alu;
    ELSIF (OLD.Num_Per, OLD.Cod_Cur, OLD.Num_Niv, OLD.Num_Tur, OLD.Cod_Alu)
          IS DISTINCT FROM (NEW.Num_Per, NEW.Cod_Cur, NEW.Num_Niv, NEW.Num_Tur, NEW.Cod_Alu) THEN
        UPDATE TbLicMatLV L SET Num_Per = NEW.Num_Per, Cod_Cur = NEW.Cod_Cur, Num_Niv = NEW.Num_Niv,
                                Num_Tur = NEW.Num_Tur, Cod_Alu = NEW.Cod_Alu
         WHERE L.Num_Per = OLD.Num_Per AND L.Cod_Cur = OLD.Cod_Cur AND L.Num_Niv = OLD.Num_Niv
           AND L.Num_Tur = OLD.Num_Tur AND L.Cod_Alu = OLD.Cod_Alu;
    END IF;
    RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS TgSegueLicMatLV ON dbo.TbMatricula;
CREATE TRIGGER TgSegueLicMatLV AFTER DELETE OR UPDATE OF Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu
    ON dbo.TbMatricula FOR EACH ROW EXECUTE FUNCTION dbo.TgSegueLicMatLV();
