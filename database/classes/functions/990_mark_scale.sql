-- Marks keep their course's scale, and a pass stands beside an average that reaches the pass mark.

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

-- An enrolment approved has a final average at or above its level's pass mark (a null pass mark reads as 0),
-- compared to the cent; an average not yet known leaves the verdict alone. Rows of the school history record
-- what another unit or an earlier rule decided and are not judged here.
CREATE OR REPLACE FUNCTION dbo.TgAprovacaoNaMedia()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF round(NEW.Not_MF::numeric, 2) < round(coalesce((SELECT N.Not_Apr FROM TbNiveis N WHERE N.Cod_Cur = NEW.Cod_Cur
                                                         AND N.Num_Niv = NEW.Num_Niv), 0)::numeric, 2) THEN
        RAISE EXCEPTION 'Aluno aprovado com média final abaixo da nota mínima para aprovação.'
            USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS TgAprovacaoNaMedia ON dbo.TbMatricula;
CREATE TRIGGER TgAprovacaoNaMedia BEFORE INSERT OR UPDATE OF Flg_Apr, Not_MF ON dbo.TbMatricula
    FOR EACH ROW WHEN (NEW.Flg_Apr = 'A' AND NEW.Not_MF IS NOT NULL AND coalesce(NEW.Via_HE, 'N') <> 'S')
    EXECUTE FUNCTION dbo.TgAprovacaoNaMedia();
