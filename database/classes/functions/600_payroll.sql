-- Payroll information (IFOP): the dates of a month's generation, the minutes of a class's lessons, the
-- teacher's registration number by employer, and the two generation parts, staff and teachers.

-- The schema's owner (builds, demo, the administrator's tools) passes; a program user needs the right.
CREATE OR REPLACE FUNCTION dbo.ExigeDireitoSalvoDono(p_nom_obj varchar, p_mensagem text)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF NOT pg_has_role(session_user, (SELECT N.nspowner FROM pg_namespace N WHERE N.nspname = 'dbo'), 'MEMBER') THEN
        PERFORM ExigeDireito(p_nom_obj, p_mensagem);
    END IF;
END
$$;

-- The base period of month p_mes/p_ano for base day p_dia: it ends on day p_dia of the month (its last day
-- when the month is shorter) and starts the day after the previous month's end by the same rule, so that
-- consecutive months' periods follow one another for every base day; 31 gives the calendar month.
DROP FUNCTION IF EXISTS dbo.FnPeriodoBaseIFOP(integer, integer, integer);
CREATE OR REPLACE FUNCTION dbo.FnPeriodoBaseIFOP(p_ano integer, p_mes integer, p_dia integer,
                                                 OUT Dat_IniBas date, OUT Dat_FimBas date)
LANGUAGE plpgsql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_inicio date;
    v_anterior date;
    v_dia integer := COALESCE(p_dia, 1);
BEGIN
    IF v_dia NOT BETWEEN 1 AND 31 THEN
        RAISE EXCEPTION 'Dia base do IFOP (Dia_BasIFOP) inválido: %. Informe um dia de 1 a 31 nos parâmetros da '
                        'filial.', v_dia USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF p_mes NOT BETWEEN 1 AND 12 OR p_ano NOT BETWEEN 1900 AND 9999 THEN
        RAISE EXCEPTION 'Mês/Ano inválido.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    v_inicio := make_date(p_ano, p_mes, 1);
    v_anterior := (v_inicio - interval '1 month')::date;
    Dat_FimBas := v_inicio
                  + (least(v_dia, extract(day FROM v_inicio + interval '1 month' - interval '1 day')::integer) - 1);
    Dat_IniBas := v_anterior + least(v_dia, extract(day FROM v_inicio - interval '1 day')::integer);
END
$$;

-- Every date of a generation of month p_mes/p_ano with the branch's base day; the screen shows them and both
-- generation parts use them.
DROP FUNCTION IF EXISTS dbo.FnDatasIFOP(integer, integer);
CREATE OR REPLACE FUNCTION dbo.FnDatasIFOP(p_ano integer, p_mes integer,
    OUT Ano integer, OUT Mes integer, OUT Ano_Ant integer, OUT Mes_Ant integer,
    OUT Dat_Ini date, OUT Dat_Fim date, OUT Dat_IniAnt date, OUT Dat_FimAnt date,
    OUT Dat_IniBas date, OUT Dat_FimBas date)
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    SELECT B.Dat_IniBas, B.Dat_FimBas INTO Dat_IniBas, Dat_FimBas
      FROM FnPeriodoBaseIFOP(p_ano, p_mes, (SELECT P.Dia_BasIFOP FROM TbParametros P LIMIT 1)) B;
    Ano := p_ano;
    Mes := p_mes;
    Dat_Ini := make_date(p_ano, p_mes, 1);
    Dat_Fim := (Dat_Ini + interval '1 month' - interval '1 day')::date;
    Dat_IniAnt := (Dat_Ini - interval '1 month')::date;
    Dat_FimAnt := Dat_Ini - 1;
    Ano_Ant := extract(year FROM Dat_IniAnt);
    Mes_Ant := extract(month FROM Dat_IniAnt);
END
$$;

-- Minutes of one lesson of a class: end less start less the interval; nulls count 0, never negative.
CREATE OR REPLACE FUNCTION dbo.FnMinutosAula(p_hor_ini time, p_hor_fim time, p_num_itv integer)
RETURNS integer
LANGUAGE sql IMMUTABLE
AS $$
    SELECT greatest(0, COALESCE((extract(epoch FROM p_hor_fim - p_hor_ini) / 60)::integer, 0) - COALESCE(p_num_itv, 0))
$$;

-- Minutes of the lessons a class has scheduled between two dates (a null date leaves that end at the class's
-- first or last lesson): its class days (1 Sunday … 7 Saturday) that are no day without class of its period.
-- Scheduled, not given: a month is paid before it ends, and cancelled lessons were never given.
DROP FUNCTION IF EXISTS dbo.SpTotMinTurma(varchar, integer, integer, integer, date, date);
CREATE OR REPLACE FUNCTION dbo.SpTotMinTurma(p_num_per varchar, p_cod_cur integer, p_num_niv integer,
                                             p_num_tur integer, p_dat_ini date, p_dat_fim date)
RETURNS integer
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT COALESCE(sum(FnMinutosAula(T.Hor_Ini, T.Hor_Fim, T.Num_Itv)), 0)::integer
      FROM TbTurmas T
     CROSS JOIN LATERAL generate_series(greatest(T.Dat_PriAul, COALESCE(p_dat_ini, T.Dat_PriAul)),
                                        least(T.Dat_UltAul, COALESCE(p_dat_fim, T.Dat_UltAul)),
                                        interval '1 day') AS D (Dia)
     WHERE T.Num_Per = p_num_per AND T.Cod_Cur = p_cod_cur AND T.Num_Niv = p_num_niv AND T.Num_Tur = p_num_tur
       AND strpos(T.Flg_DiaAul, (extract(dow FROM D.Dia)::integer + 1)::text) > 0
       AND NOT EXISTS (SELECT 1 FROM TbDatSemAula S WHERE S.Num_Per = T.Num_Per AND S.Dat_SemAul = D.Dia::date)
$$;

-- A teacher's registration number for the branch's employer: "003" pays by Num_REMQUIB, any other by Num_REM.
CREATE OR REPLACE FUNCTION dbo.FnRemProfessor(p_cod_emp varchar, p_num_rem varchar, p_num_remquib varchar)
RETURNS varchar
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE WHEN btrim(p_cod_emp) = '003' THEN p_num_remquib ELSE p_num_rem END
$$;

-- The start of either generation part: the caller must hold the right; the month's dates with the branch's
-- employer and accounting codes; and the month of the branch held until the caller's transaction ends, so that
-- two workstations generating it at once give one set of rows.
DROP FUNCTION IF EXISTS dbo.IniciaGeracaoIFOP(integer, integer);
CREATE OR REPLACE FUNCTION dbo.IniciaGeracaoIFOP(p_ano integer, p_mes integer)
RETURNS TABLE (Ano integer, Mes integer, Ano_Ant integer, Mes_Ant integer, Dat_Ini date, Dat_Fim date,
               Dat_IniAnt date, Dat_FimAnt date, Dat_IniBas date, Dat_FimBas date, Cod_Emp varchar, Cod_Cnt varchar)
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_emp varchar;
    v_cnt varchar;
BEGIN
    PERFORM ExigeDireitoSalvoDono('BvlIFOPOper', 'Usuário sem acesso à geração do IFOP.');
    SELECT btrim(U.Cod_Emp), U.Cod_Cnt INTO v_emp, v_cnt
      FROM TbParametros P JOIN TbUnidades U ON U.Sgl_Uni = P.Sgl_Uni
     LIMIT 1;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Parâmetros da filial não cadastrados.' USING ERRCODE = 'no_data_found';
    END IF;
    RETURN QUERY SELECT D.*, v_emp, v_cnt FROM FnDatasIFOP(p_ano, p_mes) D;
    PERFORM pg_advisory_xact_lock(hashtext('IFOP ' || COALESCE(v_cnt, '')), p_ano * 12 + p_mes);
END
$$;

-- Staff part of the generation of month p_mes/p_ano: the totals of every employee over the base period and
-- his days of leave, filed under the previous month. Replaces what an earlier generation wrote.
DROP FUNCTION IF EXISTS dbo.SpGeraIFOPFunc(integer, integer);
CREATE OR REPLACE FUNCTION dbo.SpGeraIFOPFunc(p_ano integer, p_mes integer)
RETURNS void
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = dbo, public, pg_temp
-- Short statements whose estimates the per-class lesson counts inflate: compiling them costs more than it saves.
SET jit = off
AS $$
DECLARE
    g record;
BEGIN
    SELECT * INTO g FROM IniciaGeracaoIFOP(p_ano, p_mes);

    DELETE FROM TbIFOPFunc WHERE Cod_Cnt = g.Cod_Cnt AND Ano = g.Ano_Ant AND Mes = g.Mes_Ant;
    DELETE FROM TbIFOPFuncDat WHERE Cod_Cnt = g.Cod_Cnt AND Dat_Afs BETWEEN g.Dat_IniBas AND g.Dat_FimBas;

    INSERT INTO TbIFOPFunc (Cod_Cnt, Ano, Mes, Num_REM, Tot_Atr, Tot_Abo, Tot_Des, Tot_Afs)
    SELECT g.Cod_Cnt, g.Ano_Ant, g.Mes_Ant, F.Num_REM,
           COALESCE(sum(A.Tot_Atr), 0),
           COALESCE(sum(M.Minutos) FILTER (WHERE A.Flg_Abo = 'S'), 0),
           COALESCE(sum(M.Minutos) FILTER (WHERE A.Flg_Des = 'S'), 0),
           COALESCE(sum(M.Minutos) FILTER (WHERE A.Flg_Afs = 'S'), 0)
      FROM TbFuncionarios F
      LEFT JOIN TbFaltFunc A ON A.Num_REM = F.Num_REM AND A.Dat_Falt BETWEEN g.Dat_IniBas AND g.Dat_FimBas
      LEFT JOIN LATERAL (SELECT FnMinutosExpediente(F, extract(isodow FROM A.Dat_Falt) = 6) AS Minutos) M ON true
     GROUP BY F.Num_REM;

    INSERT INTO TbIFOPFuncDat (Cod_Cnt, Num_REM, Dat_Afs, Ano, Mes)
    SELECT g.Cod_Cnt, A.Num_REM, A.Dat_Falt, g.Ano_Ant, g.Mes_Ant
      FROM TbFaltFunc A
     WHERE A.Flg_Afs = 'S' AND A.Dat_Falt BETWEEN g.Dat_IniBas AND g.Dat_FimBas
       AND EXISTS (SELECT 1 FROM TbFuncionarios F WHERE F.Num_REM = A.Num_REM);
END
$$;

-- Minutes of one shift, rounded; a shift without both ends counts 0.
CREATE OR REPLACE FUNCTION dbo.FnMinutosTurno(p_ini timestamp, p_fim timestamp)
RETURNS integer
LANGUAGE sql IMMUTABLE
AS $$
    SELECT greatest(0, COALESCE(round(extract(epoch FROM p_fim - p_ini) / 60)::integer, 0))
$$;

-- Scheduled minutes of an employee's day: the Saturday shifts on Saturdays, else the weekday shifts.
CREATE OR REPLACE FUNCTION dbo.FnMinutosExpediente(p_func dbo.TbFuncionarios, p_sabado boolean)
RETURNS integer
LANGUAGE sql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT CASE WHEN p_sabado
                THEN FnMinutosTurno(p_func.Hor_Ini1ExpSab, p_func.Hor_Fim1ExpSab)
                     + FnMinutosTurno(p_func.Hor_Ini2ExpSab, p_func.Hor_Fim2ExpSab)
                ELSE FnMinutosTurno(p_func.Hor_Ini1Exp, p_func.Hor_Fim1Exp)
                     + FnMinutosTurno(p_func.Hor_Ini2Exp, p_func.Hor_Fim2Exp) END
$$;

-- The classes a generation reads, with what it reads of them: its course type as "1" regular, "2" revision,
-- "3" extra activity ("0" other), its students, the minutes of one lesson, whether it is a regular class left out
-- for having no students (and no cancellation), and its label term/year-level.class. Only classes that last
-- until p_desde (the previous month's first day) or have extra lessons or absences in the base period can be
-- paid or discounted. Plain SQL, so the planner inlines it into each statement of the generation.
DROP FUNCTION IF EXISTS dbo.FnTurmasIFOP();
CREATE OR REPLACE FUNCTION dbo.FnTurmasIFOP(p_desde date, p_ini_bas date, p_fim_bas date)
RETURNS TABLE (Num_Per varchar, Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint, Cod_Pro integer,
               Dat_PriAul date, Dat_UltAul date, Dat_Can date, Tip_Cur text, Qde_Alu integer, Minutos integer,
               Sem_Alunos boolean, Rotulo text)
LANGUAGE sql STABLE
AS $$
    SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Cod_Pro, T.Dat_PriAul, T.Dat_UltAul, T.Dat_Can,
           position(C.Tip_Cur IN 'RVE')::text, T.Num_MaxVag - T.Num_VagDsp,
           dbo.FnMinutosAula(T.Hor_Ini, T.Hor_Fim, T.Num_Itv),
           C.Tip_Cur = 'R' AND T.Dat_Can IS NULL
               AND NOT EXISTS (SELECT 1 FROM dbo.TbMatricula M
                                WHERE M.Num_Per = T.Num_Per AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv
                                  AND M.Num_Tur = T.Num_Tur AND M.Flg_Mat IN ('MP', 'MD')),
           split_part(T.Num_Per, '/', 2) || '/' || split_part(T.Num_Per, '/', 1) || '-'
               || COALESCE(N.Sgl_Niv, '') || '.' || T.Num_Tur
      FROM dbo.TbTurmas T
      JOIN dbo.TbCursos C ON C.Cod_Cur = T.Cod_Cur
      LEFT JOIN dbo.TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv
     WHERE T.Dat_UltAul >= p_desde
        OR (T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur) IN (
               SELECT E.Num_Per, E.Cod_Cur, E.Num_Niv, E.Num_Tur FROM dbo.TbAulaExtra E
                WHERE E.Dat_Aul BETWEEN p_ini_bas AND p_fim_bas
               UNION
               SELECT F.Num_Per, F.Cod_Cur, F.Num_Niv, F.Num_Tur FROM dbo.TbFaltProf F
                WHERE F.Dat_Aul BETWEEN p_ini_bas AND p_fim_bas)
$$;

-- Teacher part of the generation of month p_mes/p_ano: the payments of the month (regular classes in full or
-- in part, paid extra lessons, substitutions) and the discounts of the previous month (lateness, absences,
-- cancelled classes). A regular class without students and without cancellation is left out; its label
-- (term/year-level.class) is returned, once.
DROP FUNCTION IF EXISTS dbo.SpGeraIFOPProf(integer, integer);
CREATE OR REPLACE FUNCTION dbo.SpGeraIFOPProf(p_ano integer, p_mes integer)
RETURNS SETOF text
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = dbo, public, pg_temp
-- Short statements whose estimates the per-class lesson counts inflate: compiling them costs more than it saves.
SET jit = off
AS $$
DECLARE
    g record;
BEGIN
    SELECT * INTO g FROM IniciaGeracaoIFOP(p_ano, p_mes);

    DELETE FROM TbIFOPProfPag WHERE Cod_Cnt = g.Cod_Cnt AND Ano = g.Ano AND Mes = g.Mes;
    DELETE FROM TbIFOPProfDes WHERE Cod_Cnt = g.Cod_Cnt AND Ano = g.Ano_Ant AND Mes = g.Mes_Ant;

    -- Payments of the month.
    INSERT INTO TbIFOPProfPag (Num_Per, Cod_Cnt, Ano, Mes, Num_REM, Cod_Cur, Num_Niv, Num_Tur, Tip_Cur, Tip_Rmn,
                               Dur_Tot, Qde_Alu, Num_REMSbs)
    SELECT X.Num_Per, g.Cod_Cnt, g.Ano, g.Mes, X.Num_REM, X.Cod_Cur, X.Num_Niv, X.Num_Tur, T.Tip_Cur, X.Tip_Rmn,
           X.Dur_Tot, X.Qde_Alu, X.Num_REMSbs
      FROM (
        -- Regular classes: running through the month, started in the previous month and not paid then, or
        -- starting in the month; their scheduled minutes up to the day before a cancellation.
        SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, R.Tip_Rmn, T.Qde_Alu, NULL::varchar AS Num_REMSbs,
               FnRemProfessor(g.Cod_Emp, P.Num_Rem, P.Num_RemQUIB) AS Num_REM,
               SpTotMinTurma(T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, R.Inicio,
                             CASE WHEN T.Dat_Can <= R.Fim THEN T.Dat_Can - 1 ELSE R.Fim END) AS Dur_Tot
          FROM FnTurmasIFOP(g.Dat_IniAnt, g.Dat_IniBas, g.Dat_FimBas) T
          LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro
         CROSS JOIN LATERAL (
            SELECT 'I' AS Tip_Rmn, g.Dat_Ini AS Inicio, g.Dat_Fim AS Fim
             WHERE T.Dat_UltAul >= g.Dat_Ini AND T.Dat_PriAul < g.Dat_Ini
               AND COALESCE(T.Dat_Can, g.Dat_Ini + 31) > g.Dat_Ini
            UNION ALL
            SELECT 'PA', g.Dat_IniAnt, g.Dat_FimAnt
             WHERE T.Dat_PriAul >= g.Dat_IniAnt AND T.Dat_PriAul < g.Dat_Ini
               AND COALESCE(T.Dat_Can, g.Dat_Ini + 31) > g.Dat_IniAnt
            UNION ALL
            SELECT 'PC', g.Dat_Ini, g.Dat_Fim
             WHERE T.Dat_PriAul BETWEEN g.Dat_Ini AND g.Dat_Fim
               AND COALESCE(T.Dat_Can, g.Dat_Fim + 31) > g.Dat_Ini) R
         WHERE T.Tip_Cur = '1'
           AND (R.Tip_Rmn = 'I' OR NOT EXISTS (
                SELECT 1 FROM TbIFOPProfPag A
                 WHERE A.Cod_Cnt = g.Cod_Cnt AND A.Ano = g.Ano_Ant AND A.Mes = g.Mes_Ant
                   AND A.Num_Per = T.Num_Per AND A.Cod_Cur = T.Cod_Cur AND A.Num_Niv = T.Num_Niv
                   AND A.Num_Tur = T.Num_Tur AND A.Tip_Rmn IN ('I', 'PA', 'PC')))
        UNION ALL
        -- Paid extra lessons of the base period, to the teacher who gave them.
        SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, 'E', NULL, NULL,
               FnRemProfessor(g.Cod_Emp, P.Num_Rem, P.Num_RemQUIB), count(*)::integer * min(T.Minutos)
          FROM TbAulaExtra E
          JOIN FnTurmasIFOP(g.Dat_IniAnt, g.Dat_IniBas, g.Dat_FimBas) T
            ON T.Num_Per = E.Num_Per AND T.Cod_Cur = E.Cod_Cur AND T.Num_Niv = E.Num_Niv
                              AND T.Num_Tur = E.Num_Tur
          LEFT JOIN TbProfessor P ON P.Cod_Pro = E.Cod_Pro
         WHERE E.Flg_Pgt = 'S' AND E.Dat_Aul BETWEEN g.Dat_IniBas AND g.Dat_FimBas
           AND COALESCE(T.Dat_Can, g.Dat_FimBas + 31) > g.Dat_IniBas
         GROUP BY T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, E.Cod_Pro, P.Num_Rem, P.Num_RemQUIB
        UNION ALL
        -- Substitutions of the base period, to the substitute, naming the class's own teacher.
        SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, F.Flg_TipSbs, NULL,
               FnRemProfessor(g.Cod_Emp, PT.Num_Rem, PT.Num_RemQUIB),
               FnRemProfessor(g.Cod_Emp, PS.Num_Rem, PS.Num_RemQUIB),
               sum(CASE WHEN F.Flg_TipFal = 'P' THEN F.Qde_Min ELSE T.Minutos END)::integer
          FROM TbFaltProf F
          JOIN FnTurmasIFOP(g.Dat_IniAnt, g.Dat_IniBas, g.Dat_FimBas) T
            ON T.Num_Per = F.Num_Per AND T.Cod_Cur = F.Cod_Cur AND T.Num_Niv = F.Num_Niv
                              AND T.Num_Tur = F.Num_Tur
          LEFT JOIN TbProfessor PS ON PS.Cod_Pro = F.Cod_ProSbs
          LEFT JOIN TbProfessor PT ON PT.Cod_Pro = T.Cod_Pro
         WHERE F.Flg_TipFal IS NOT NULL AND F.Cod_ProSbs IS NOT NULL AND F.Flg_TipSbs IS NOT NULL
           AND F.Dat_Aul BETWEEN g.Dat_IniBas AND g.Dat_FimBas
           AND COALESCE(T.Dat_Can, g.Dat_FimBas + 31) > g.Dat_IniBas
         GROUP BY T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, F.Flg_TipSbs,
                  FnRemProfessor(g.Cod_Emp, PS.Num_Rem, PS.Num_RemQUIB),
                  FnRemProfessor(g.Cod_Emp, PT.Num_Rem, PT.Num_RemQUIB)
      ) X
      JOIN FnTurmasIFOP(g.Dat_IniAnt, g.Dat_IniBas, g.Dat_FimBas) T
            ON T.Num_Per = X.Num_Per AND T.Cod_Cur = X.Cod_Cur AND T.Num_Niv = X.Num_Niv
                          AND T.Num_Tur = X.Num_Tur
     WHERE NOT T.Sem_Alunos;

    -- Discounts of the previous month.
    INSERT INTO TbIFOPProfDes (Num_Per, Cod_Cnt, Ano, Mes, Num_REM, Cod_Cur, Num_Niv, Num_Tur, Tip_Cur,
                               Tot_Atr, Tot_Afs, Tot_Des, Tot_Abo, Tot_Can)
    SELECT T.Num_Per, g.Cod_Cnt, g.Ano_Ant, g.Mes_Ant, FnRemProfessor(g.Cod_Emp, P.Num_Rem, P.Num_RemQUIB),
           T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Tip_Cur, X.Tot_Atr, NULL, X.Tot_Des, X.Tot_Abo, X.Tot_Can
      FROM (
        -- Lateness and absences of the class's own teacher in the base period.
        SELECT F.Num_Per, F.Cod_Cur, F.Num_Niv, F.Num_Tur,
               COALESCE(sum(F.Qde_Min) FILTER (WHERE F.Flg_TipFal IS NULL), 0)::integer AS Tot_Atr,
               COALESCE(sum(CASE WHEN F.Flg_TipFal = 'P' THEN F.Qde_Min ELSE T.Minutos END)
                            FILTER (WHERE F.Flg_TipFal IS NOT NULL AND F.Flg_Abo = 'D'), 0)::integer AS Tot_Des,
               COALESCE(sum(CASE WHEN F.Flg_TipFal = 'P' THEN F.Qde_Min ELSE T.Minutos END)
                            FILTER (WHERE F.Flg_TipFal IS NOT NULL AND F.Flg_Abo = 'A'), 0)::integer AS Tot_Abo,
               0 AS Tot_Can
          FROM TbFaltProf F
          JOIN FnTurmasIFOP(g.Dat_IniAnt, g.Dat_IniBas, g.Dat_FimBas) T
            ON T.Num_Per = F.Num_Per AND T.Cod_Cur = F.Cod_Cur AND T.Num_Niv = F.Num_Niv
                              AND T.Num_Tur = F.Num_Tur AND T.Cod_Pro = F.Cod_Pro
         WHERE F.Dat_Aul BETWEEN g.Dat_IniBas AND g.Dat_FimBas
           AND NOT T.Sem_Alunos
         GROUP BY F.Num_Per, F.Cod_Cur, F.Num_Niv, F.Num_Tur
        UNION ALL
        -- Classes begun before the month and cancelled within the previous month, not paid for it now: the
        -- scheduled minutes from the cancellation to the end of that month, paid before and never given.
        SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, 0, 0, 0,
               SpTotMinTurma(T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Dat_Can, g.Dat_FimAnt)
          FROM FnTurmasIFOP(g.Dat_IniAnt, g.Dat_IniBas, g.Dat_FimBas) T
         WHERE T.Dat_PriAul < g.Dat_Ini
           AND T.Dat_Can BETWEEN g.Dat_IniAnt AND g.Dat_FimAnt
           AND T.Dat_Can BETWEEN T.Dat_PriAul AND T.Dat_UltAul
           AND NOT EXISTS (SELECT 1 FROM TbIFOPProfPag A
                            WHERE A.Cod_Cnt = g.Cod_Cnt AND A.Ano = g.Ano AND A.Mes = g.Mes AND A.Tip_Rmn = 'PA'
                              AND A.Num_Per = T.Num_Per AND A.Cod_Cur = T.Cod_Cur AND A.Num_Niv = T.Num_Niv
                              AND A.Num_Tur = T.Num_Tur)
      ) X
      JOIN FnTurmasIFOP(g.Dat_IniAnt, g.Dat_IniBas, g.Dat_FimBas) T
            ON T.Num_Per = X.Num_Per AND T.Cod_Cur = X.Cod_Cur AND T.Num_Niv = X.Num_Niv
                          AND T.Num_Tur = X.Num_Tur
      LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro;

    -- Classes left out for having no students, among those the month would have paid or discounted.
    RETURN QUERY
    SELECT DISTINCT T.Rotulo
      FROM FnTurmasIFOP(g.Dat_IniAnt, g.Dat_IniBas, g.Dat_FimBas) T
     WHERE T.Sem_Alunos
       AND (   (T.Dat_UltAul >= g.Dat_Ini AND T.Dat_PriAul < g.Dat_Ini)
            OR T.Dat_PriAul BETWEEN g.Dat_IniAnt AND g.Dat_Fim
            OR EXISTS (SELECT 1 FROM TbAulaExtra E
                        WHERE E.Num_Per = T.Num_Per AND E.Cod_Cur = T.Cod_Cur AND E.Num_Niv = T.Num_Niv
                          AND E.Num_Tur = T.Num_Tur AND E.Flg_Pgt = 'S'
                          AND E.Dat_Aul BETWEEN g.Dat_IniBas AND g.Dat_FimBas)
            OR EXISTS (SELECT 1 FROM TbFaltProf F
                        WHERE F.Num_Per = T.Num_Per AND F.Cod_Cur = T.Cod_Cur AND F.Num_Niv = T.Num_Niv
                          AND F.Num_Tur = T.Num_Tur AND F.Dat_Aul BETWEEN g.Dat_IniBas AND g.Dat_FimBas))
     ORDER BY 1;
END
$$;

-- The teacher a payroll line's REM names, for the printed IFOP: the smallest timetable name of the teachers
-- whose Num_REM or Num_REMQUIB is that REM, and the letter of his latest promotion; a line without REM reads
-- "(Professor sem REM)" and "-".
CREATE OR REPLACE FUNCTION dbo.FnProfessorDoREM(p_num_rem varchar, OUT Nome varchar, OUT Letra varchar)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT CASE WHEN COALESCE(btrim(p_num_rem), '') = '' THEN '(Professor sem REM)' ELSE P.Nom_Hor END,
           CASE WHEN COALESCE(btrim(p_num_rem), '') = '' THEN '-'
                ELSE (SELECT M.Let FROM TbPromoProf M WHERE M.Cod_Pro = P.Cod_Pro ORDER BY M.Dat_Prm DESC LIMIT 1) END
      FROM (SELECT NULL) X
      LEFT JOIN LATERAL (SELECT P.Cod_Pro, P.Nom_Hor FROM TbProfessor P
                          WHERE COALESCE(btrim(p_num_rem), '') <> ''
                            AND (P.Num_Rem = p_num_rem OR P.Num_RemQUIB = p_num_rem)
                          ORDER BY P.Nom_Hor LIMIT 1) P ON true
$$;
