-- Marks keep their course's scale.

-- The course's maximum mark: 100 in the course line, 10 in the regular courses; with no course named (a placement
-- test not yet classified) the widest, 100.
CREATE OR REPLACE FUNCTION dbo.FnNotaMaximaCurso(pCodCur integer)
RETURNS double precision
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT CASE WHEN pCodCur IS NULL OR EXISTS (SELECT 1 FROM TbCursos C WHERE C.Cod_Cur = pCodCur AND C.Tip_Cur = 'F')
            THEN 100 ELSE 10 END
$$;

-- The mark columns named, as written or changed, lie within the maximum of the row's course (the table's CHECKs
-- already keep them between 0 and 100 and refuse NaN).
CREATE OR REPLACE FUNCTION dbo.TgEscalaNotas()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vNovo jsonb := to_jsonb(NEW);
    vVelho jsonb := CASE WHEN TG_OP = 'UPDATE' THEN to_jsonb(OLD) END;
    vMaximo double precision;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM unnest(TG_ARGV) c
                    WHERE vNovo -> lower(c) <> 'null'::jsonb AND vNovo -> lower(c) IS DISTINCT FROM vVelho -> lower(c)) THEN
        RETURN NEW;
    END IF;
    vMaximo := FnNotaMaximaCurso((vNovo ->> 'cod_cur')::integer);
    IF EXISTS (SELECT 1 FROM unnest(TG_ARGV) c WHERE (vNovo ->> lower(c))::double precision > vMaximo) THEN
        RAISE EXCEPTION 'Nota fora da escala do curso: de 0 a %.', vMaximo::integer USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END
$$;

-- An enrolment row is wide and mostly written without marks (a new enrolment, a plan or status change): the
-- trigger runs only for a row given a mark or an update that names one, and never reads the row for the others.
DROP TRIGGER IF EXISTS TgEscalaNotas ON dbo.TbMatricula;
CREATE TRIGGER TgEscalaNotas BEFORE UPDATE OF
        Not_MPE, Not_NovMPE, Not_MPO, Not_NovMPO, Not_FE, Not_NovFE, Not_FO, Not_NovFO, Not_ILP, Not_ASS, Not_ClassPart,
        Not_TermPaper, Not_CompAR, Not_LGP, Not_Did, Not_MedTra, Not_MedPrv, Not_MF, Not_MedLic, Not_CCLSEsc,
        Not_CCLSOra ON dbo.TbMatricula
    FOR EACH ROW EXECUTE FUNCTION dbo.TgEscalaNotas(
        'Not_MPE', 'Not_NovMPE', 'Not_MPO', 'Not_NovMPO', 'Not_FE', 'Not_NovFE', 'Not_FO', 'Not_NovFO', 'Not_ILP',
        'Not_ASS', 'Not_ClassPart', 'Not_TermPaper', 'Not_CompAR', 'Not_LGP', 'Not_Did', 'Not_MedTra', 'Not_MedPrv',
        'Not_MF', 'Not_MedLic', 'Not_CCLSEsc', 'Not_CCLSOra');
DROP TRIGGER IF EXISTS TgEscalaNotasInclusao ON dbo.TbMatricula;
CREATE TRIGGER TgEscalaNotasInclusao BEFORE INSERT ON dbo.TbMatricula
    FOR EACH ROW
    WHEN (coalesce(NEW.Not_MPE, NEW.Not_NovMPE, NEW.Not_MPO, NEW.Not_NovMPO, NEW.Not_FE, NEW.Not_NovFE, NEW.Not_FO,
                   NEW.Not_NovFO, NEW.Not_ILP, NEW.Not_ASS, NEW.Not_ClassPart, NEW.Not_TermPaper, NEW.Not_CompAR,
                   NEW.Not_LGP, NEW.Not_Did, NEW.Not_MedTra, NEW.Not_MedPrv, NEW.Not_MF, NEW.Not_MedLic,
                   NEW.Not_CCLSEsc, NEW.Not_CCLSOra) IS NOT NULL)
    EXECUTE FUNCTION dbo.TgEscalaNotas(
        'Not_MPE', 'Not_NovMPE', 'Not_MPO', 'Not_NovMPO', 'Not_FE', 'Not_NovFE', 'Not_FO', 'Not_NovFO', 'Not_ILP',
        'Not_ASS', 'Not_ClassPart', 'Not_TermPaper', 'Not_CompAR', 'Not_LGP', 'Not_Did', 'Not_MedTra', 'Not_MedPrv',
        'Not_MF', 'Not_MedLic', 'Not_CCLSEsc', 'Not_CCLSOra');
DROP TRIGGER IF EXISTS TgEscalaNotas ON dbo.TbFCE;
CREATE TRIGGER TgEscalaNotas BEFORE INSERT OR UPDATE ON dbo.TbFCE
    FOR EACH ROW EXECUTE FUNCTION dbo.TgEscalaNotas('Not_Lic');
DROP TRIGGER IF EXISTS TgEscalaNotas ON dbo.TbCCT;
CREATE TRIGGER TgEscalaNotas BEFORE INSERT OR UPDATE ON dbo.TbCCT
    FOR EACH ROW EXECUTE FUNCTION dbo.TgEscalaNotas('Not_Tst');
