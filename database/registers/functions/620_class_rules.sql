-- Free places of a class: Num_VagDsp starts at Num_MaxVag and follows it by the difference, so the places
-- taken by enrolments stay taken; a maximum below them is refused. Taking and returning a place is the
-- enrolment's guarded UPDATE of Num_VagDsp alone, which this trigger leaves as it is.
CREATE OR REPLACE FUNCTION dbo.FnTgTurmasVagas() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    vOcupadas integer;
BEGIN
    IF TG_OP = 'INSERT' THEN
        NEW.Num_VagDsp := NEW.Num_MaxVag;
    ELSIF NEW.Num_MaxVag IS DISTINCT FROM OLD.Num_MaxVag THEN
        vOcupadas := coalesce(OLD.Num_MaxVag, 0) - coalesce(OLD.Num_VagDsp, OLD.Num_MaxVag, 0);
        IF coalesce(NEW.Num_MaxVag, 0) < vOcupadas THEN
            RAISE EXCEPTION 'O número máximo de vagas não pode ser menor que o de vagas ocupadas.'
                USING ERRCODE = 'P0001';
        END IF;
        NEW.Num_VagDsp := NEW.Num_MaxVag - vOcupadas;
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgTurmasVagas ON dbo.TbTurmas;
CREATE TRIGGER TgTurmasVagas BEFORE INSERT OR UPDATE OF Num_MaxVag ON dbo.TbTurmas
    FOR EACH ROW EXECUTE FUNCTION dbo.FnTgTurmasVagas();

-- A class with enrolments is kept: deleting it would orphan the students' records and instalments.
CREATE OR REPLACE FUNCTION dbo.FnTgTurmasExclusao() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM dbo.TbMatricula m
                WHERE m.Num_Per = OLD.Num_Per AND m.Cod_Cur = OLD.Cod_Cur AND m.Num_Niv = OLD.Num_Niv
                  AND m.Num_Tur = OLD.Num_Tur) THEN
        RAISE EXCEPTION 'Turma possui matrículas e não pode ser excluída.' USING ERRCODE = 'P0001';
    END IF;
    RETURN OLD;
END
$$;
DROP TRIGGER IF EXISTS TgTurmasExclusao ON dbo.TbTurmas;
CREATE TRIGGER TgTurmasExclusao BEFORE DELETE ON dbo.TbTurmas
    FOR EACH ROW EXECUTE FUNCTION dbo.FnTgTurmasExclusao();
