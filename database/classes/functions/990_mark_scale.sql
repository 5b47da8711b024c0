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

DROP TRIGGER IF EXISTS TgEscalaNotas ON dbo.TbMatricula;
CREATE TRIGGER TgEscalaNotas BEFORE INSERT OR UPDATE ON dbo.TbMatricula
    FOR EACH ROW EXECUTE FUNCTION dbo.TgEscalaNotas(
        'Not_MPE', 'Not_NovMPE', 'Not_MPO', 'Not_NovMPO', 'Not_FE', 'Not_NovFE', 'Not_FO', 'Not_NovFO', 'Not_ILP',
        'Not_ASS', 'Not_ClassPart', 'Not_TermPaper', 'Not_CompAR', 'Not_LGP', 'Not_Did', 'Not_MedTra', 'Not_MedPrv',
        'Not_MF', 'Not_MedLic', 'Not_CCLSEsc', 'Not_CCLSOra');
DROP TRIGGER IF EXISTS TgEscalaNotas ON dbo.TbFCE;
CREATE TRIGGER TgEscalaNotas BEFORE INSERT OR UPDATE ON dbo.TbFCE
    FOR EACH ROW EXECUTE FUNCTION dbo.TgEscalaNotas('Not_Lic');
DROP TRIGGER IF EXISTS TgEscalaNotas ON dbo.TbCCT;
CREATE TRIGGER TgEscalaNotas BEFORE INSERT OR UPDATE ON dbo.TbCCT
    FOR EACH ROW EXECUTE FUNCTION dbo.TgEscalaNotas('Not_Tst');
