-- The class diary: absence counts, lesson days with their absences, the class's lesson programme and the
-- irregularities that follow from the absences.

-- The absences of an enrolment: the rows of TbFaltaAlu, and the run of the class's latest lessons missed (each
-- lesson of a day apart) back to the last one attended, with the first lesson of that run.
CREATE OR REPLACE FUNCTION dbo.FnFaltasMatricula(pNumPer varchar, pCodCur integer, pNumNiv integer,
                                                 pNumTur integer, pCodAlu integer,
                                                 OUT Num_Fal integer, OUT Num_FalCos integer,
                                                 OUT Dat_IniCos timestamp)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    WITH Aulas AS (
        SELECT A.Dat_Aul,
               EXISTS (SELECT 1 FROM TbFaltaAlu F
                        WHERE F.Num_Per = pNumPer AND F.Cod_Cur = pCodCur AND F.Num_Niv = pNumNiv
                          AND F.Num_Tur = pNumTur AND F.Cod_Alu = pCodAlu AND F.Dat_Aul = A.Dat_Aul) AS Faltou
          FROM TbAulasDadas A
         WHERE A.Num_Per = pNumPer AND A.Cod_Cur = pCodCur AND A.Num_Niv = pNumNiv AND A.Num_Tur = pNumTur)
    SELECT (SELECT count(*)::integer FROM TbFaltaAlu F
             WHERE F.Num_Per = pNumPer AND F.Cod_Cur = pCodCur AND F.Num_Niv = pNumNiv AND F.Num_Tur = pNumTur
               AND F.Cod_Alu = pCodAlu),
           count(*)::integer, min(A.Dat_Aul)
      FROM Aulas A
     WHERE A.Dat_Aul > coalesce((SELECT max(P.Dat_Aul) FROM Aulas P WHERE NOT P.Faltou), '-infinity')
$$;

-- Brings the counts of the enrolments given up to date (the total only when pComTotal). The rows are locked in
-- key order first and counted by a later statement, which sees every post committed before the lock was had.
CREATE OR REPLACE FUNCTION dbo.FnRecontaFaltas(pChaves TpMatricula[], pComTotal boolean)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM 1
       FROM TbMatricula M
       JOIN unnest(pChaves) C ON C.Num_Per = M.Num_Per AND C.Cod_Cur = M.Cod_Cur AND C.Num_Niv = M.Num_Niv
                             AND C.Num_Tur = M.Num_Tur AND C.Cod_Alu = M.Cod_Alu
      ORDER BY M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu
        FOR UPDATE OF M;
    UPDATE TbMatricula M
       SET Num_Fal = CASE WHEN pComTotal THEN F.Num_Fal ELSE M.Num_Fal END, Num_FalCos = F.Num_FalCos
      FROM (SELECT DISTINCT * FROM unnest(pChaves)) C
     CROSS JOIN LATERAL FnFaltasMatricula(C.Num_Per, C.Cod_Cur, C.Num_Niv, C.Num_Tur, C.Cod_Alu) F
     WHERE M.Num_Per = C.Num_Per AND M.Cod_Cur = C.Cod_Cur AND M.Num_Niv = C.Num_Niv AND M.Num_Tur = C.Num_Tur
       AND M.Cod_Alu = C.Cod_Alu
       AND ((pComTotal AND M.Num_Fal IS DISTINCT FROM F.Num_Fal) OR M.Num_FalCos IS DISTINCT FROM F.Num_FalCos);
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnRecontaFaltas(TpMatricula[], boolean) FROM PUBLIC, "Usuarios";

-- Absences posted or removed: both counts of the enrolments touched.
CREATE OR REPLACE FUNCTION dbo.FnTgFaltaAlu()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChaves TpMatricula[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        vChaves := ARRAY(SELECT DISTINCT ROW(N.Num_Per, N.Cod_Cur, N.Num_Niv, N.Num_Tur, N.Cod_Alu)::TpMatricula
                           FROM Novas N);
    ELSIF TG_OP = 'DELETE' THEN
        vChaves := ARRAY(SELECT DISTINCT ROW(V.Num_Per, V.Cod_Cur, V.Num_Niv, V.Num_Tur, V.Cod_Alu)::TpMatricula
                           FROM Velhas V);
    ELSE
        vChaves := ARRAY(SELECT ROW(N.Num_Per, N.Cod_Cur, N.Num_Niv, N.Num_Tur, N.Cod_Alu)::TpMatricula FROM Novas N
                          UNION
                         SELECT ROW(V.Num_Per, V.Cod_Cur, V.Num_Niv, V.Num_Tur, V.Cod_Alu)::TpMatricula FROM Velhas V);
    END IF;
    PERFORM FnRecontaFaltas(vChaves, true);
    RETURN NULL;
END
$$;

-- Lesson days added or deleted: the runs of the classes' enrolments.
CREATE OR REPLACE FUNCTION dbo.FnTgAulasDadas()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChaves TpMatricula[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        vChaves := ARRAY(SELECT ROW(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu)::TpMatricula
                           FROM TbMatricula M
                          WHERE (M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur)
                                IN (SELECT N.Num_Per, N.Cod_Cur, N.Num_Niv, N.Num_Tur FROM Novas N));
    ELSIF TG_OP = 'DELETE' THEN
        vChaves := ARRAY(SELECT ROW(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu)::TpMatricula
                           FROM TbMatricula M
                          WHERE (M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur)
                                IN (SELECT V.Num_Per, V.Cod_Cur, V.Num_Niv, V.Num_Tur FROM Velhas V));
    ELSE
        vChaves := ARRAY(SELECT ROW(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu)::TpMatricula
                           FROM TbMatricula M
                          WHERE (M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur)
                                IN (SELECT N.Num_Per, N.Cod_Cur, N.Num_Niv, N.Num_Tur FROM Novas N
                                     UNION
                                    SELECT V.Num_Per, V.Cod_Cur, V.Num_Niv, V.Num_Tur FROM Velhas V));
    END IF;
    PERFORM FnRecontaFaltas(vChaves, false);
    RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS TgInsFaltaAlu ON dbo.TbFaltaAlu;
DROP TRIGGER IF EXISTS TgDelFaltaAlu ON dbo.TbFaltaAlu;
DROP TRIGGER IF EXISTS TgUpdFaltaAlu ON dbo.TbFaltaAlu;
CREATE TRIGGER TgInsFaltaAlu AFTER INSERT ON dbo.TbFaltaAlu REFERENCING NEW TABLE AS Novas
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.FnTgFaltaAlu();
CREATE TRIGGER TgDelFaltaAlu AFTER DELETE ON dbo.TbFaltaAlu REFERENCING OLD TABLE AS Velhas
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.FnTgFaltaAlu();
CREATE TRIGGER TgUpdFaltaAlu AFTER UPDATE ON dbo.TbFaltaAlu REFERENCING NEW TABLE AS Novas OLD TABLE AS Velhas
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.FnTgFaltaAlu();

DROP TRIGGER IF EXISTS TgInsAulasDadas ON dbo.TbAulasDadas;
DROP TRIGGER IF EXISTS TgDelAulasDadas ON dbo.TbAulasDadas;
DROP TRIGGER IF EXISTS TgUpdAulasDadas ON dbo.TbAulasDadas;
CREATE TRIGGER TgInsAulasDadas AFTER INSERT ON dbo.TbAulasDadas REFERENCING NEW TABLE AS Novas
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.FnTgAulasDadas();
CREATE TRIGGER TgDelAulasDadas AFTER DELETE ON dbo.TbAulasDadas REFERENCING OLD TABLE AS Velhas
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.FnTgAulasDadas();
CREATE TRIGGER TgUpdAulasDadas AFTER UPDATE ON dbo.TbAulasDadas REFERENCING NEW TABLE AS Novas OLD TABLE AS Velhas
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.FnTgAulasDadas();

-- Whether a date is a lesson day of the class: between its first and last lesson dates when set (and the bounds
-- given), on one of its class days (1 Sunday ... 7 Saturday, from the date itself) and not a day without class.
DROP FUNCTION IF EXISTS dbo.SpDataAulaValida(varchar, integer, integer, integer, date, date, date);
CREATE FUNCTION dbo.SpDataAulaValida(Num_Per varchar, Cod_Cur integer, Num_Niv integer, Num_Tur integer,
                                     Data date, Dat_Ini date, Dat_Fim date, OUT Pertence boolean)
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    SELECT coalesce(bool_and(
               Data >= coalesce(T.Dat_PriAul, Data) AND Data <= coalesce(T.Dat_UltAul, Data)
               AND Data >= coalesce(Dat_Ini, Data) AND Data <= coalesce(Dat_Fim, Data)
               AND strpos(T.Flg_DiaAul, (extract(dow FROM Data)::integer + 1)::text) > 0
               AND NOT EXISTS (SELECT 1 FROM TbDatSemAula S WHERE S.Num_Per = T.Num_Per AND S.Dat_SemAul = Data)),
               false)
      INTO Pertence
      FROM TbTurmas T
     WHERE T.Num_Per = SpDataAulaValida.Num_Per AND T.Cod_Cur = SpDataAulaValida.Cod_Cur
       AND T.Num_Niv = SpDataAulaValida.Num_Niv AND T.Num_Tur = SpDataAulaValida.Num_Tur;
END
$$;

-- Locks the class row for the writes of its diary; an unknown class is refused.
CREATE OR REPLACE FUNCTION dbo.FnTravaTurma(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM 1 FROM TbTurmas T
     WHERE T.Num_Per = pNumPer AND T.Cod_Cur = pCodCur AND T.Num_Niv = pNumNiv AND T.Num_Tur = pNumTur
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Turma não encontrada.';
    END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnTravaTurma(varchar, integer, integer, integer) FROM PUBLIC, "Usuarios";

-- The time of lesson n (1 to 3) of a day with pQtdAul lessons: 00:00 for a single lesson, else 08:00, 14:00, 16:00.
CREATE OR REPLACE FUNCTION dbo.FnHoraAula(pData date, pQtdAul integer, pAula integer)
RETURNS timestamp
LANGUAGE sql IMMUTABLE
AS $$
    SELECT pData + CASE WHEN pQtdAul = 1 THEN time '00:00' ELSE (ARRAY[time '08:00', '14:00', '16:00'])[pAula] END
$$;

-- Whether a date can carry a lesson of the class: inside its lessons' span (the class's first and last lesson
-- dates, else its period's) and not after the server's today. A day outside the class days or without class is
-- the screen's question to confirm; a day of another period or to come is no lesson given.
CREATE OR REPLACE FUNCTION dbo.FnDiaDoPeriodoDaTurma(pNumPer varchar, pCodCur integer, pNumNiv integer,
                                                     pNumTur integer, pData date)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT coalesce(pData <= CURRENT_DATE
                AND pData >= coalesce(T.Dat_PriAul, P.Dat_PriAul) AND pData <= coalesce(T.Dat_UltAul, P.Dat_UltAul),
                false)
  FROM TbTurmas T
  LEFT JOIN TbPeriodos P ON P.Num_Per = T.Num_Per
 WHERE T.Num_Per = pNumPer AND T.Cod_Cur = pCodCur AND T.Num_Niv = pNumNiv AND T.Num_Tur = pNumTur
$$;

-- Refuses a lesson date the class cannot have had (FnDiaDoPeriodoDaTurma).
CREATE OR REPLACE FUNCTION dbo.ExigeDiaDoPeriodoDaTurma(pNumPer varchar, pCodCur integer, pNumNiv integer,
                                                        pNumTur integer, pData date)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF NOT coalesce(FnDiaDoPeriodoDaTurma(pNumPer, pCodCur, pNumNiv, pNumTur, pData), false) THEN
        RAISE EXCEPTION 'A data % não é um dia de aula dado no período da turma.', to_char(pData, 'DD/MM/YYYY')
            USING ERRCODE = 'check_violation';
    END IF;
END
$$;

-- Refuses a caller without the rights of the screens that post and delete lesson days.
CREATE OR REPLACE FUNCTION dbo.ExigeDireitoFCH()
RETURNS void
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT ExigeUmDosDireitos(ARRAY['MitOpeFCH', 'MitCADAluDev', 'MitMT', 'MitTROU'],
                              'Usuário sem permissão para esta operação.')
$$;

-- Posts a new lesson day of a class: its lessons and the absences (student and lesson number, pairwise) at once.
-- A day that has lessons already is refused, as is an absence of a student not enrolled in the class, locked or
-- transferred, or of a lesson the day does not have. Returns the lessons written. The attendance sheet posts and
-- deletes days: opened from its menu or, for one student, from the debtors' control, the lock
-- preparation and the transfer screens.
DROP FUNCTION IF EXISTS dbo.SpLancaPresencas(varchar, integer, integer, integer, date, integer, integer[], integer[]);
CREATE FUNCTION dbo.SpLancaPresencas(Num_Per varchar, Cod_Cur integer, Num_Niv integer, Num_Tur integer,
                                     Dat_Aul date, Qtd_Aul integer, Alunos integer[], Aulas integer[])
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vAluno integer;
BEGIN
    PERFORM ExigeDireitoFCH();
    IF Qtd_Aul IS NULL OR Qtd_Aul NOT BETWEEN 1 AND 3 THEN
        RAISE EXCEPTION 'Número de aulas inválido.';
    END IF;
    IF Dat_Aul IS NULL THEN
        RAISE EXCEPTION 'Data da aula inválida.';
    END IF;
    IF coalesce(cardinality(Alunos), 0) <> coalesce(cardinality(Aulas), 0) THEN
        RAISE EXCEPTION 'Faltas inválidas.';
    END IF;
    PERFORM FnTravaTurma(Num_Per, Cod_Cur, Num_Niv, Num_Tur);
    PERFORM ExigeDiaDoPeriodoDaTurma(Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul);
    IF EXISTS (SELECT 1 FROM TbAulasDadas A
                WHERE A.Num_Per = SpLancaPresencas.Num_Per AND A.Cod_Cur = SpLancaPresencas.Cod_Cur
                  AND A.Num_Niv = SpLancaPresencas.Num_Niv AND A.Num_Tur = SpLancaPresencas.Num_Tur
                  AND A.Dat_Aul >= SpLancaPresencas.Dat_Aul AND A.Dat_Aul < SpLancaPresencas.Dat_Aul + 1) THEN
        RAISE EXCEPTION E'Já existem presenças/faltas apontadas para este dia.\nExclua e lance novamente.';
    END IF;
    IF EXISTS (SELECT 1 FROM unnest(Aulas) N WHERE N IS NULL OR N NOT BETWEEN 1 AND Qtd_Aul) THEN
        RAISE EXCEPTION 'Faltas inválidas.';
    END IF;
    SELECT U.Aluno INTO vAluno
      FROM unnest(Alunos) U(Aluno)
     WHERE NOT EXISTS (SELECT 1 FROM TbMatricula M
                        WHERE M.Num_Per = SpLancaPresencas.Num_Per AND M.Cod_Cur = SpLancaPresencas.Cod_Cur
                          AND M.Num_Niv = SpLancaPresencas.Num_Niv AND M.Num_Tur = SpLancaPresencas.Num_Tur
                          AND M.Cod_Alu = U.Aluno AND M.Flg_Mat NOT IN ('MT', 'TR', 'PM'))
     LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'O aluno % não pode receber faltas nesta turma (não matriculado, trancado ou transferido).',
            coalesce(vAluno::text, '(sem código)');
    END IF;
    INSERT INTO TbAulasDadas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul)
    SELECT SpLancaPresencas.Num_Per, SpLancaPresencas.Cod_Cur, SpLancaPresencas.Num_Niv, SpLancaPresencas.Num_Tur,
           FnHoraAula(SpLancaPresencas.Dat_Aul, Qtd_Aul, n)
      FROM generate_series(1, Qtd_Aul) n;
    INSERT INTO TbFaltaAlu (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Aul)
    SELECT DISTINCT SpLancaPresencas.Num_Per, SpLancaPresencas.Cod_Cur, SpLancaPresencas.Num_Niv,
           SpLancaPresencas.Num_Tur, F.Aluno, FnHoraAula(SpLancaPresencas.Dat_Aul, Qtd_Aul, F.Aula)
      FROM unnest(Alunos, Aulas) F(Aluno, Aula);
    RETURN Qtd_Aul;
END
$$;

-- Deletes a lesson day of a class with its absences. Returns the lessons deleted.
DROP FUNCTION IF EXISTS dbo.SpExcluiAulaDia(varchar, integer, integer, integer, date);
CREATE FUNCTION dbo.SpExcluiAulaDia(Num_Per varchar, Cod_Cur integer, Num_Niv integer, Num_Tur integer,
                                    Dat_Aul date)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vLinhas integer;
BEGIN
    PERFORM ExigeDireitoFCH();
    PERFORM FnTravaTurma(Num_Per, Cod_Cur, Num_Niv, Num_Tur);
    DELETE FROM TbFaltaAlu F
     WHERE F.Num_Per = SpExcluiAulaDia.Num_Per AND F.Cod_Cur = SpExcluiAulaDia.Cod_Cur
       AND F.Num_Niv = SpExcluiAulaDia.Num_Niv AND F.Num_Tur = SpExcluiAulaDia.Num_Tur
       AND F.Dat_Aul >= SpExcluiAulaDia.Dat_Aul AND F.Dat_Aul < SpExcluiAulaDia.Dat_Aul + 1;
    DELETE FROM TbAulasDadas A
     WHERE A.Num_Per = SpExcluiAulaDia.Num_Per AND A.Cod_Cur = SpExcluiAulaDia.Cod_Cur
       AND A.Num_Niv = SpExcluiAulaDia.Num_Niv AND A.Num_Tur = SpExcluiAulaDia.Num_Tur
       AND A.Dat_Aul >= SpExcluiAulaDia.Dat_Aul AND A.Dat_Aul < SpExcluiAulaDia.Dat_Aul + 1;
    GET DIAGNOSTICS vLinhas = ROW_COUNT;
    RETURN vLinhas;
END
$$;

-- Copies the lesson programme of the class's level into the class, once: only for an existing class that has no
-- activity yet (two workstations opening it at once copy it once). Returns the rows written.
DROP FUNCTION IF EXISTS dbo.SpGeraFPA(varchar, integer, integer, integer);
CREATE FUNCTION dbo.SpGeraFPA(Num_Per varchar, Cod_Cur integer, Num_Niv integer, Num_Tur integer)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vLinhas integer;
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitOpeFPA'], 'Usuário sem permissão para esta operação.');
    PERFORM 1 FROM TbTurmas T
     WHERE T.Num_Per = SpGeraFPA.Num_Per AND T.Cod_Cur = SpGeraFPA.Cod_Cur AND T.Num_Niv = SpGeraFPA.Num_Niv
       AND T.Num_Tur = SpGeraFPA.Num_Tur
       FOR UPDATE;
    IF NOT FOUND OR EXISTS (SELECT 1 FROM TbFPATurma P
                             WHERE P.Num_Per = SpGeraFPA.Num_Per AND P.Cod_Cur = SpGeraFPA.Cod_Cur
                               AND P.Num_Niv = SpGeraFPA.Num_Niv AND P.Num_Tur = SpGeraFPA.Num_Tur) THEN
        RETURN 0;
    END IF;
    INSERT INTO TbFPATurma (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Aul, Cod_FPA, Num_SubAul, Num_Lic, Dur_Atv, Tip_Atv)
    SELECT SpGeraFPA.Num_Per, F.Cod_Cur, F.Num_Niv, SpGeraFPA.Num_Tur, F.Num_Aul, F.Cod_FPA, 0, F.Num_Lic, F.Dur_Atv,
           coalesce(F.Tip_Atv, '')
      FROM TbFPA F
     WHERE F.Cod_Cur = SpGeraFPA.Cod_Cur AND F.Num_Niv = SpGeraFPA.Num_Niv
    ON CONFLICT DO NOTHING;
    GET DIAGNOSTICS vLinhas = ROW_COUNT;
    RETURN vLinhas;
END
$$;

-- Adds an extra activity to the class's programme right after the last dated activity (by lesson, sub-number
-- and code): that activity's lesson and code with the pair's next sub-number; with no dated activity, lesson 0
-- and code 1. Drawn under the class's lock, so two workstations never draw the same key. For the programme's
-- screen, which the diary opens too.
DROP FUNCTION IF EXISTS dbo.SpInsFPAExtra(varchar, integer, integer, integer, varchar, integer, date, varchar, varchar);
CREATE FUNCTION dbo.SpInsFPAExtra(Num_Per varchar, Cod_Cur integer, Num_Niv integer, Num_Tur integer,
                                  Tip_Atv varchar, Dur_Atv integer, Dat_Aul date, Dsc_UltIte varchar,
                                  Dsc_And varchar,
                                  OUT Num_Aul integer, OUT Cod_FPA integer, OUT Num_SubAul integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitOpeFPA', 'MitOpeFCH'], 'Usuário sem permissão para esta operação.');
    PERFORM ExigeCabeNaColuna('Duração da Atividade Inválida!', 'dbo.TbFPATurma', 'Dur_Atv', SpInsFPAExtra.Dur_Atv);
    IF btrim(coalesce(Tip_Atv, '')) = '' THEN
        RAISE EXCEPTION 'Preencha o campo Tipo de Atividade.';
    END IF;
    PERFORM FnTravaTurma(Num_Per, Cod_Cur, Num_Niv, Num_Tur);
    IF Dat_Aul IS NOT NULL THEN
        PERFORM ExigeDiaDoPeriodoDaTurma(Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul);
    END IF;
    SELECT P.Num_Aul, P.Cod_FPA INTO SpInsFPAExtra.Num_Aul, SpInsFPAExtra.Cod_FPA
      FROM TbFPATurma P
     WHERE P.Num_Per = SpInsFPAExtra.Num_Per AND P.Cod_Cur = SpInsFPAExtra.Cod_Cur
       AND P.Num_Niv = SpInsFPAExtra.Num_Niv AND P.Num_Tur = SpInsFPAExtra.Num_Tur AND P.Dat_Aul IS NOT NULL
     ORDER BY P.Num_Aul DESC, P.Num_SubAul DESC, P.Cod_FPA DESC
     LIMIT 1;
    IF NOT FOUND THEN
        SpInsFPAExtra.Num_Aul := 0;
        SpInsFPAExtra.Cod_FPA := 1;
    END IF;
    SELECT coalesce(max(P.Num_SubAul), 0) + 1 INTO SpInsFPAExtra.Num_SubAul
      FROM TbFPATurma P
     WHERE P.Num_Per = SpInsFPAExtra.Num_Per AND P.Cod_Cur = SpInsFPAExtra.Cod_Cur
       AND P.Num_Niv = SpInsFPAExtra.Num_Niv AND P.Num_Tur = SpInsFPAExtra.Num_Tur
       AND P.Num_Aul = SpInsFPAExtra.Num_Aul AND P.Cod_FPA = SpInsFPAExtra.Cod_FPA;
    INSERT INTO TbFPATurma (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Aul, Cod_FPA, Num_SubAul, Num_Lic, Dur_Atv,
                            Tip_Atv, Dat_Aul, Dsc_UltIte, Dsc_And)
    VALUES (SpInsFPAExtra.Num_Per, SpInsFPAExtra.Cod_Cur, SpInsFPAExtra.Num_Niv, SpInsFPAExtra.Num_Tur,
            SpInsFPAExtra.Num_Aul, SpInsFPAExtra.Cod_FPA, SpInsFPAExtra.Num_SubAul, 0, SpInsFPAExtra.Dur_Atv,
            upper(SpInsFPAExtra.Tip_Atv), SpInsFPAExtra.Dat_Aul, upper(SpInsFPAExtra.Dsc_UltIte),
            SpInsFPAExtra.Dsc_And);
END
$$;

-- Adds to TbRit the irregularities of the period's own-branch "MP"/"MD" enrolments that follow from the absences:
-- "FALTAS NO PERÍODO" (today) once per enrolment when its absences reach pNumFalPer, "FALTAS CONSECUTIVAS" dated at
-- the run's first missed lesson once per enrolment and date when its run reaches pNumFalCos. A threshold of 0 or
-- less leaves its criterion out; RB changes nothing. One generation per period at a time. Returns the rows added.
DROP FUNCTION IF EXISTS dbo.SpGeraRITSec(varchar, integer, integer, boolean);
CREATE FUNCTION dbo.SpGeraRITSec(Num_Per varchar, NumFalPer integer, NumFalCos integer, RB boolean)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vLinhas integer;
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitOpeRITSec'], 'Usuário sem permissão para esta operação.');
    IF coalesce(NumFalPer, 0) <= 0 AND coalesce(NumFalCos, 0) <= 0 THEN
        RETURN 0;
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('SpGeraRITSec'), hashtext(Num_Per));
    WITH Faltas AS (
        SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, F.Num_Fal, F.Num_FalCos, F.Dat_IniCos
          FROM TbMatricula M
         CROSS JOIN LATERAL FnFaltasMatricula(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu) F
         WHERE M.Num_Per = SpGeraRITSec.Num_Per AND M.Sgl_Uni = FnFilialPropria() AND M.Via_HE = 'N'
           AND M.Flg_Mat IN ('MP', 'MD')),
    Novas AS (
        SELECT F.*, 'FALTAS NO PERÍODO'::varchar AS Dsc_Irg, current_date AS Dat_Irg
          FROM Faltas F
         WHERE NumFalPer > 0 AND F.Num_Fal >= NumFalPer
        UNION ALL
        SELECT F.*, 'FALTAS CONSECUTIVAS', F.Dat_IniCos::date
          FROM Faltas F
         WHERE NumFalCos > 0 AND F.Num_FalCos >= NumFalCos)
    INSERT INTO TbRit (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Irg, Cod_RIT, Dsc_Irg)
    SELECT N.Num_Per, N.Cod_Cur, N.Num_Niv, N.Num_Tur, N.Cod_Alu, N.Dat_Irg, FnProximaSequencia('COD_RIT'), N.Dsc_Irg
      FROM Novas N
     WHERE NOT EXISTS (SELECT 1 FROM TbRit R
                        WHERE R.Num_Per = N.Num_Per AND R.Cod_Cur = N.Cod_Cur AND R.Num_Niv = N.Num_Niv
                          AND R.Num_Tur = N.Num_Tur AND R.Cod_Alu = N.Cod_Alu AND R.Dsc_Irg = N.Dsc_Irg
                          AND (N.Dsc_Irg = 'FALTAS NO PERÍODO' OR R.Dat_Irg = N.Dat_Irg));
    GET DIAGNOSTICS vLinhas = ROW_COUNT;
    RETURN vLinhas;
END
$$;

-- A teacher's irregularity on a student of the class, dated today, numbered from the counter "COD_RIT" in the
-- same transaction. Returns its number.
DROP FUNCTION IF EXISTS dbo.SpInsRitPro(varchar, integer, integer, integer, integer, varchar, varchar);
CREATE FUNCTION dbo.SpInsRitPro(Num_Per varchar, Cod_Cur integer, Num_Niv integer, Num_Tur integer, Cod_Alu integer,
                                Dsc_Irg varchar, Num_LicAtr varchar)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodRit integer;
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitOpeRITPro', 'MitOpeFCH'], 'Usuário sem permissão para esta operação.');
    IF btrim(coalesce(Dsc_Irg, '')) = '' THEN
        RAISE EXCEPTION 'Informe a irregularidade.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbMatricula M
                    WHERE M.Num_Per = SpInsRitPro.Num_Per AND M.Cod_Cur = SpInsRitPro.Cod_Cur
                      AND M.Num_Niv = SpInsRitPro.Num_Niv AND M.Num_Tur = SpInsRitPro.Num_Tur
                      AND M.Cod_Alu = SpInsRitPro.Cod_Alu) THEN
        RAISE EXCEPTION 'Informe um aluno da turma.';
    END IF;
    vCodRit := FnProximaSequencia('COD_RIT');
    INSERT INTO TbRit (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Irg, Cod_RIT, Dsc_Irg, Num_LicAtr)
    VALUES (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, current_date, vCodRit, Dsc_Irg,
            nullif(upper(btrim(Num_LicAtr)), ''));
    RETURN vCodRit;
END
$$;

-- The attendance sheet's header: a regular or revision class with its teacher, days, times and room; with a
-- student (not 0) only a class he is enrolled in. Plain SQL with qualified names and no settings of its own, so
-- a statement that reads it takes it into its own plan.
DROP FUNCTION IF EXISTS dbo.FnFichaChamada(varchar, integer, integer, integer, varchar, varchar[], integer);
DROP FUNCTION IF EXISTS dbo.FnCabecalhoFch(varchar, integer, integer, integer, integer);
CREATE FUNCTION dbo.FnCabecalhoFch(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                   pCodAlu integer)
RETURNS TABLE (Sgl_Tur text, Cod_Pro integer, Nom_Hor varchar, Flg_DiaAul varchar, Num_Sal integer, Str_Hor text)
LANGUAGE sql STABLE
AS $$
SELECT N.Sgl_Niv || '.' || T.Num_Tur, T.Cod_Pro, P.Nom_Hor, T.Flg_DiaAul, T.Num_Sal,
       to_char(T.Hor_Ini, 'HH24:MI') || '/' || to_char(T.Hor_Fim, 'HH24:MI')
  FROM dbo.TbTurmas T
  JOIN dbo.TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv
  JOIN dbo.TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur IN ('R', 'V')
  LEFT JOIN dbo.TbProfessor P ON P.Cod_Pro = T.Cod_Pro
 WHERE T.Num_Per = pNumPer AND T.Cod_Cur = pCodCur AND T.Num_Niv = pNumNiv AND T.Num_Tur = pNumTur
   AND (pCodAlu = 0 OR EXISTS (SELECT 1 FROM dbo.TbMatricula M
                                WHERE M.Num_Per = T.Num_Per AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv
                                  AND M.Num_Tur = T.Num_Tur AND M.Cod_Alu = pCodAlu))
$$;

-- The attendance sheet of a class in one call, read with the caller's own rights: the header (Tipo 0; nothing
-- at all when the class is not there for the student given), the students of the branch with the statuses given
-- by name (1), then newest first each lesson day with its lesson count (2) followed by its absences with their
-- hours (3). Its statements are fixed, so a session plans them once and reuses the plans.
CREATE FUNCTION dbo.FnFichaChamada(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                   pSglUni varchar, pSituacoes varchar[], pCodAlu integer)
RETURNS TABLE (Tipo integer, Sgl_Tur text, Cod_Pro integer, Nom_Hor varchar, Flg_DiaAul varchar, Num_Sal integer,
               Str_Hor text, Cod_Alu integer, Nom_Alu varchar, Flg_Mat varchar, Not_MPO double precision,
               Not_MPE double precision, Num_Fal smallint, Cod_Coe bpchar, Dat_Aul date, Num_Aul integer)
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT 0, H.Sgl_Tur, H.Cod_Pro, H.Nom_Hor, H.Flg_DiaAul, H.Num_Sal, H.Str_Hor, NULL::integer, NULL::varchar,
           NULL::varchar, NULL::double precision, NULL::double precision, NULL::smallint, NULL::bpchar,
           NULL::date, NULL::integer
      FROM FnCabecalhoFch(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu) H;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    RETURN QUERY
    SELECT 1, NULL::text, NULL::integer, NULL::varchar, NULL::varchar, NULL::integer, NULL::text, A.Cod_Alu,
           A.Nom_Alu, M.Flg_Mat, M.Not_MPO, M.Not_MPE, M.Num_Fal, M.Cod_Coe::bpchar, NULL::date, NULL::integer
      FROM TbMatricula M
      JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Sgl_Uni = pSglUni AND M.Via_HE = 'N' AND M.Flg_Mat = ANY (pSituacoes)
     ORDER BY A.Nom_Alu, A.Cod_Alu;
    RETURN QUERY
    SELECT R.Tipo, NULL::text, NULL::integer, NULL::varchar, NULL::varchar, NULL::integer, NULL::text, R.Cod_Alu,
           NULL::varchar, NULL::varchar, NULL::double precision, NULL::double precision, NULL::smallint,
           NULL::bpchar, R.Dia, R.Num
      FROM (SELECT 2 AS Tipo, CAST(D.Dat_Aul AS date) AS Dia, NULL::integer AS Cod_Alu, count(*)::integer AS Num
              FROM TbAulasDadas D
             WHERE D.Num_Per = pNumPer AND D.Cod_Cur = pCodCur AND D.Num_Niv = pNumNiv AND D.Num_Tur = pNumTur
             GROUP BY 2
             UNION ALL
            SELECT 3, CAST(F.Dat_Aul AS date), F.Cod_Alu, CAST(extract(hour FROM F.Dat_Aul) AS integer)
              FROM TbFaltaAlu F
             WHERE F.Num_Per = pNumPer AND F.Cod_Cur = pCodCur AND F.Num_Niv = pNumNiv AND F.Num_Tur = pNumTur) R
     ORDER BY R.Dia DESC, R.Tipo;
END
$$;
