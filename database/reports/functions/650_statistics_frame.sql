-- What every statistic refresh shares: the caller's check, the period's check and calendar, the lock per
-- statistic, branch and period, the stamp, and the enrolments a statistic counts.

-- The enrolments of a period with their enrolment dates (null without one).
CREATE OR REPLACE FUNCTION dbo.FnDatasMatricula(pNumPer varchar)
RETURNS TABLE (Cod_Alu integer, Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint, Dat_Mat date)
LANGUAGE sql STABLE
AS $$
    SELECT M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur, D.Dat_Mat
      FROM dbo.TbMatricula M
      LEFT JOIN LATERAL dbo.FnDataMatricula(M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur, false) D ON true
     WHERE M.Num_Per = pNumPer
$$;

-- The period's calendar as the statistics read it: its first lesson, day 10 of its second month (month 1 is
-- the month of the first lesson) and the last days of months 2, 3 and 4. 'Período inválido.' for a period
-- that is not registered or is the course line's pseudo-period.
CREATE OR REPLACE FUNCTION dbo.FnCalendarioEstatistica(pNumPer varchar,
    OUT Dat_PriAul date, OUT Dat_Dia10 date, OUT Dat_Fim2Mes date, OUT Dat_Fim3Mes date, OUT Dat_Fim4Mes date)
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vMes1 date;
BEGIN
    SELECT P.Dat_PriAul INTO Dat_PriAul FROM TbPeriodos P WHERE P.Num_Per = pNumPer AND P.Num_Per <> '9999/9';
    IF Dat_PriAul IS NULL THEN
        RAISE EXCEPTION 'Período inválido.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    vMes1 := date_trunc('month', Dat_PriAul)::date;
    Dat_Dia10 := (vMes1 + interval '1 month')::date + 9;
    Dat_Fim2Mes := (vMes1 + interval '2 months')::date - 1;
    Dat_Fim3Mes := (vMes1 + interval '3 months')::date - 1;
    Dat_Fim4Mes := (vMes1 + interval '4 months')::date - 1;
END
$$;

-- Starts a refresh: refuses an inactive caller and one whose group lacks the statistic's screen right (Mit and
-- the code), takes the lock of the statistic, branch and period for the rest of the transaction (a second refresh waits for the first and then replaces its rows) and gives the
-- own branch.
CREATE OR REPLACE FUNCTION dbo.FnIniciaEstatistica(pCodEst varchar, pNumPer varchar)
RETURNS char(3)
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3);
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['Mit' || pCodEst], 'Usuário sem permissão para esta estatística.');
    SELECT P.Sgl_Uni INTO vSglUni FROM TbParametros P;
    IF vSglUni IS NULL THEN
        RAISE EXCEPTION 'Os parâmetros da filial não estão cadastrados.';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtextextended('estatistica|' || pCodEst || '|' || vSglUni || '|'
                                                   || COALESCE(pNumPer, ''), 0));
    RETURN vSglUni;
END
$$;

-- The stamp of a statistic, branch and period: the server's clock now.
CREATE OR REPLACE FUNCTION dbo.FnGravaCarimboEstatistica(pSglUni char, pCodEst varchar, pNumPer varchar)
RETURNS void
LANGUAGE sql
SET search_path = dbo, public, pg_temp
AS $$
    INSERT INTO TbAtuEst (Sgl_Uni, Num_Per, sCodEst, dDatAtu)
    VALUES (pSglUni, pNumPer, pCodEst, LOCALTIMESTAMP(0))
    ON CONFLICT (Sgl_Uni, Num_Per, sCodEst) DO UPDATE SET dDatAtu = EXCLUDED.dDatAtu
$$;

-- The enrolments of the own branch a statistic of a period counts: real enrolments (not history rows) of
-- regular courses, "MP" and "MD", with "MT" and "TR" when asked; never "PM". Each with its language, its
-- enrolment date (Dat_MatReal: null when it has none; Dat_Mat: the first lesson then), its lock date (the
-- latest lock record, else the first lesson; null when not locked), its discount (the highest of its
-- instalments, 0 to 100), its discount band, its revenue index ARC, whether the student is new (no enrolment
-- of any status or branch in an earlier period in a course of the same language), its effective marks (the
-- higher of the first mark and the retake), whether it sat all four exams, and its verdict.
-- Plain SQL without settings, every name qualified: the planner inlines it into each refresh and reads only
-- the columns that refresh uses.
DROP FUNCTION IF EXISTS dbo.FnMatriculasEstatistica(varchar, boolean, boolean);
CREATE FUNCTION dbo.FnMatriculasEstatistica(pNumPer varchar, pComMT boolean, pComTR boolean)
RETURNS TABLE (Cod_Alu integer, Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint, Flg_Mat varchar,
               Cod_Idi char(1), Dat_MatReal date, Dat_Mat date, Dat_Trc date, Per_Des numeric, Fxa_Des char(1),
               ARC numeric, Eh_Novo boolean, Not_MPE float8, Not_MPO float8, Not_FE float8, Not_FO float8,
               Fez_Todas boolean, Flg_Apr char(1))
LANGUAGE sql STABLE
AS $$
    SELECT Mat.Cod_Alu, Mat.Cod_Cur, Mat.Num_Niv, Mat.Num_Tur, Mat.Flg_Mat, Mat.Cod_Idi, Mat.Dat_MatReal,
           Mat.Dat_Mat, Mat.Dat_Trc, Mat.Per_Des,
           CASE WHEN Mat.Per_Des = 0 THEN '1' WHEN Mat.Per_Des <= 30 THEN '2' WHEN Mat.Per_Des <= 50 THEN '3'
                ELSE '4' END::char(1),
           1 - Mat.Per_Des / 100, Mat.Eh_Novo, Mat.Not_MPE, Mat.Not_MPO, Mat.Not_FE, Mat.Not_FO,
           Mat.Not_MPE IS NOT NULL AND Mat.Not_MPO IS NOT NULL AND Mat.Not_FE IS NOT NULL AND Mat.Not_FO IS NOT NULL,
           Mat.Flg_Apr
      FROM (SELECT M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur, btrim(M.Flg_Mat)::varchar AS Flg_Mat, C.Cod_Idi,
                   D.Dat_Mat AS Dat_MatReal, COALESCE(D.Dat_Mat, Per.Dat_PriAul) AS Dat_Mat,
                   CASE WHEN btrim(M.Flg_Mat) = 'MT' THEN COALESCE(T.Dat_Tra::date, Per.Dat_PriAul) END AS Dat_Trc,
                   LEAST(GREATEST(COALESCE(D.Per_Des, 0), 0), 100) AS Per_Des,
                   NOT EXISTS (SELECT 1 FROM dbo.TbMatricula A JOIN dbo.TbCursos CA ON CA.Cod_Cur = A.Cod_Cur
                                WHERE A.Cod_Alu = M.Cod_Alu AND A.Num_Per < M.Num_Per AND CA.Cod_Idi = C.Cod_Idi)
                       AS Eh_Novo,
                   GREATEST(M.Not_MPE, M.Not_NovMPE) AS Not_MPE, GREATEST(M.Not_MPO, M.Not_NovMPO) AS Not_MPO,
                   GREATEST(M.Not_FE, M.Not_NovFE) AS Not_FE, GREATEST(M.Not_FO, M.Not_NovFO) AS Not_FO,
                   M.Flg_Apr
              FROM dbo.TbMatricula M
              JOIN dbo.TbParametros P ON P.Sgl_Uni = M.Sgl_Uni
              JOIN dbo.TbCursos C ON C.Cod_Cur = M.Cod_Cur AND C.Tip_Cur = 'R'
              LEFT JOIN dbo.TbPeriodos Per ON Per.Num_Per = M.Num_Per
              LEFT JOIN LATERAL dbo.FnDataMatricula(M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur, true) D ON true
              LEFT JOIN LATERAL (SELECT max(X.Dat_Tra) AS Dat_Tra FROM dbo.TbFTM X
                                  WHERE X.Num_Per = M.Num_Per AND X.Cod_Cur = M.Cod_Cur AND X.Num_Niv = M.Num_Niv
                                    AND X.Num_Tur = M.Num_Tur AND X.Cod_Alu = M.Cod_Alu) T ON true
             WHERE M.Num_Per = pNumPer AND COALESCE(M.Via_HE, 'N') = 'N'
               AND (btrim(M.Flg_Mat) IN ('MP', 'MD') OR (pComMT AND btrim(M.Flg_Mat) = 'MT')
                    OR (pComTR AND btrim(M.Flg_Mat) = 'TR'))) Mat
$$;

-- Stamps a statistic computed by the program itself (EMM) for a period of the own branch.
DROP FUNCTION IF EXISTS dbo.SpEstGravaDatHorAtu(varchar, varchar);
CREATE FUNCTION dbo.SpEstGravaDatHorAtu(sCodEst varchar, sNumPer varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3);
BEGIN
    vSglUni := FnIniciaEstatistica(COALESCE(sCodEst, ''), sNumPer);
    -- The others are stamped by the server's refresh that computes them: a stamp alone would pass stale figures
    -- for fresh ones.
    IF sCodEst IS DISTINCT FROM 'EMM' THEN
        RAISE EXCEPTION 'Estatística inválida.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    -- A regular statistic: the holiday courses' period is none of its periods.
    IF sNumPer = '9999/9' OR NOT EXISTS (SELECT 1 FROM TbPeriodos P WHERE P.Num_Per = sNumPer) THEN
        RAISE EXCEPTION 'Período inválido.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    PERFORM FnGravaCarimboEstatistica(vSglUni, sCodEst, sNumPer);
END
$$;
