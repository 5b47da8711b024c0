-- Refreshes of the statistics of exam results and re-enrolment (EAN, ERN, ECMP, EOR). Each runs in the
-- caller's transaction under the lock of its statistic, branch and period; the period's rows of the own
-- branch are replaced from one read and the stamp follows.

-- The band of a mark on the 0-10 scale in TbEAN2: 1 below 5; n (2 to 6) from 3 + n to below 4 + n; a 10 in none.
CREATE OR REPLACE FUNCTION dbo.FnFaixaNotaEAN(pNota float8)
RETURNS char(1)
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE WHEN pNota IS NULL OR pNota >= 10 THEN NULL
                WHEN pNota * 10 < 50 THEN '1'
                ELSE (floor((pNota * 10 - 30) / 10))::int::text END::char(1)
$$;

-- EAN: per level, who sat each exam (effective marks), all of them, and of those who passed and failed; per
-- level, exam and mark band the number of marks. Both tables come from one statement, so an enrolment
-- written meanwhile is in both or in neither.
DROP FUNCTION IF EXISTS dbo.SpEstEAN(varchar);
CREATE FUNCTION dbo.SpEstEAN(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('EAN', pNumPerAtu);
BEGIN
    PERFORM FnCalendarioEstatistica(pNumPerAtu);
    DELETE FROM TbEAN1 WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    DELETE FROM TbEAN2 WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    WITH M AS (SELECT * FROM FnMatriculasEstatistica(pNumPerAtu, true, false)),
    Um AS (
        INSERT INTO TbEAN1 (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_TotMPE, Num_TotMPO, Num_TotFO, Num_TotFE,
                            Num_TotPrv, Num_Apr, Num_Repr)
        SELECT vSglUni, pNumPerAtu, M.Cod_Cur, M.Num_Niv, count(M.Not_MPE), count(M.Not_MPO), count(M.Not_FO),
               count(M.Not_FE), count(*) FILTER (WHERE M.Fez_Todas),
               count(*) FILTER (WHERE M.Fez_Todas AND M.Flg_Apr = 'A'),
               count(*) FILTER (WHERE M.Fez_Todas AND M.Flg_Apr = 'R')
          FROM M GROUP BY M.Cod_Cur, M.Num_Niv)
    INSERT INTO TbEAN2 (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Tip_Prv, Tip_Not, Num_Tot)
    SELECT vSglUni, pNumPerAtu, M.Cod_Cur, M.Num_Niv, N.Tip_Prv, FnFaixaNotaEAN(N.Nota), count(*)
      FROM M
     CROSS JOIN LATERAL (VALUES ('MPE', M.Not_MPE), ('MPO', M.Not_MPO), ('FO', M.Not_FO), ('FE', M.Not_FE))
           N(Tip_Prv, Nota)
     WHERE FnFaixaNotaEAN(N.Nota) IS NOT NULL
     GROUP BY M.Cod_Cur, M.Num_Niv, N.Tip_Prv, FnFaixaNotaEAN(N.Nota);
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'EAN', pNumPerAtu);
END
$$;

-- The periods before a period that the re-enrolment statistic looks back to, by its term: 1 gives the third
-- term of the year before, 2 that one and the first of its year, 3 the second of its year.
CREATE OR REPLACE FUNCTION dbo.FnPeriodosAnterioresERN(pNumPer varchar)
RETURNS varchar[]
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE right(pNumPer, 1)
               WHEN '1' THEN ARRAY[(left(pNumPer, 4)::int - 1) || '/3']
               WHEN '2' THEN ARRAY[(left(pNumPer, 4)::int - 1) || '/3', left(pNumPer, 4) || '/1']
               WHEN '3' THEN ARRAY[left(pNumPer, 4) || '/2']
               ELSE ARRAY[]::varchar[] END::varchar[]
$$;

-- ERN: per level of the period, its results ('A', 'R', sat all) and the enrolments into it of students who in
-- a previous period passed the level before it, failed this one, or had any level of the course. The results
-- of the previous periods' rows are rewritten too, leaving their re-enrolment columns (NULL, not yet computed,
-- in a row written new).
DROP FUNCTION IF EXISTS dbo.SpEstERN(varchar);
CREATE FUNCTION dbo.SpEstERN(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('ERN', pNumPerAtu);
    vAnteriores varchar[];
BEGIN
    PERFORM FnCalendarioEstatistica(pNumPerAtu);
    vAnteriores := FnPeriodosAnterioresERN(pNumPerAtu);
    DELETE FROM TbERN WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    WITH M AS (SELECT P.Num_Per, X.Cod_Alu, X.Cod_Cur, X.Num_Niv, X.Flg_Apr, X.Fez_Todas
                 FROM unnest(vAnteriores || pNumPerAtu) P(Num_Per)
                 CROSS JOIN LATERAL FnMatriculasEstatistica(P.Num_Per, true, false) X),
    Res AS (SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv,
                   count(*) FILTER (WHERE M.Flg_Apr = 'A') AS Apr, count(*) FILTER (WHERE M.Flg_Apr = 'R') AS Repr,
                   count(*) FILTER (WHERE M.Fez_Todas) AS Prv
              FROM M GROUP BY M.Num_Per, M.Cod_Cur, M.Num_Niv),
    Ant AS (SELECT * FROM M WHERE M.Num_Per <> pNumPerAtu),
    Atu AS (
        INSERT INTO TbERN (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_AprPerAnt, Num_ReprPerAnt, Num_TotPrvPerAnt,
                           Num_AprProxPer, Num_ReprProxPer, Num_TotMatProxPer)
        SELECT vSglUni, pNumPerAtu, A.Cod_Cur, A.Num_Niv, COALESCE(R.Apr, 0), COALESCE(R.Repr, 0),
               COALESCE(R.Prv, 0),
               count(DISTINCT A.Cod_Alu) FILTER (WHERE EXISTS (
                   SELECT 1 FROM Ant WHERE Ant.Cod_Alu = A.Cod_Alu AND Ant.Cod_Cur = A.Cod_Cur
                      AND Ant.Num_Niv = A.Num_Niv - 1 AND Ant.Flg_Apr = 'A')),
               count(DISTINCT A.Cod_Alu) FILTER (WHERE EXISTS (
                   SELECT 1 FROM Ant WHERE Ant.Cod_Alu = A.Cod_Alu AND Ant.Cod_Cur = A.Cod_Cur
                      AND Ant.Num_Niv = A.Num_Niv AND Ant.Flg_Apr = 'R')),
               count(DISTINCT A.Cod_Alu) FILTER (WHERE EXISTS (
                   SELECT 1 FROM Ant WHERE Ant.Cod_Alu = A.Cod_Alu AND Ant.Cod_Cur = A.Cod_Cur))
          FROM M A
          LEFT JOIN Res R ON R.Num_Per = A.Num_Per AND R.Cod_Cur = A.Cod_Cur AND R.Num_Niv = A.Num_Niv
         WHERE A.Num_Per = pNumPerAtu
         GROUP BY A.Cod_Cur, A.Num_Niv, R.Apr, R.Repr, R.Prv)
    INSERT INTO TbERN (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_AprPerAnt, Num_ReprPerAnt, Num_TotPrvPerAnt,
                       Num_AprProxPer, Num_ReprProxPer, Num_TotMatProxPer)
    SELECT vSglUni, R.Num_Per, R.Cod_Cur, R.Num_Niv, R.Apr, R.Repr, R.Prv, NULL, NULL, NULL
      FROM Res R WHERE R.Num_Per <> pNumPerAtu
    ON CONFLICT (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv) DO UPDATE
       SET Num_AprPerAnt = EXCLUDED.Num_AprPerAnt, Num_ReprPerAnt = EXCLUDED.Num_ReprPerAnt,
           Num_TotPrvPerAnt = EXCLUDED.Num_TotPrvPerAnt;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'ERN', pNumPerAtu);
END
$$;

-- ECMP: per language, the enrolments dated up to day 10 of the second month and, of them, those who sat all
-- exams.
DROP FUNCTION IF EXISTS dbo.SpEstECMP(varchar);
CREATE FUNCTION dbo.SpEstECMP(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('ECMP', pNumPerAtu);
    vCal record := FnCalendarioEstatistica(pNumPerAtu);
BEGIN
    DELETE FROM TbECMP WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    INSERT INTO TbECMP (Sgl_Uni, Num_Per, Cod_Idi, Num_TotMatDia10, Num_MatPrv)
    SELECT vSglUni, pNumPerAtu, M.Cod_Idi, count(*) FILTER (WHERE M.Dat_Mat <= vCal.Dat_Dia10),
           count(*) FILTER (WHERE M.Dat_Mat <= vCal.Dat_Dia10 AND M.Fez_Todas)
      FROM FnMatriculasEstatistica(pNumPerAtu, true, false) M
     GROUP BY M.Cod_Idi;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'ECMP', pNumPerAtu);
END
$$;

-- EOR: per language, the old students of the period (each once), split into those enrolled in that language
-- in the previous period or the other one chosen, and those who came from other periods.
DROP FUNCTION IF EXISTS dbo.SpEstEOR(varchar, varchar, varchar);
CREATE FUNCTION dbo.SpEstEOR(pNumPerAtu varchar, pNumPerAnt1 varchar, pNumPerAnt2 varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('EOR', pNumPerAtu);
BEGIN
    PERFORM FnCalendarioEstatistica(pNumPerAtu);
    PERFORM FnCalendarioEstatistica(pNumPerAnt1);
    IF pNumPerAnt2 IS NOT NULL THEN
        PERFORM FnCalendarioEstatistica(pNumPerAnt2);
    END IF;
    IF pNumPerAnt1 >= pNumPerAtu OR pNumPerAnt2 >= pNumPerAtu THEN
        RAISE EXCEPTION 'Período inválido.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    DELETE FROM TbEOR WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    INSERT INTO TbEOR (Sgl_Uni, Num_Per, Cod_Idi, Num_RmtAnt, Num_RmtOut)
    SELECT vSglUni, pNumPerAtu, A.Cod_Idi, count(*) FILTER (WHERE A.Do_Anterior),
           count(*) FILTER (WHERE NOT A.Do_Anterior)
      FROM (SELECT DISTINCT M.Cod_Alu, M.Cod_Idi,
                   EXISTS (SELECT 1 FROM TbMatricula X JOIN TbCursos C ON C.Cod_Cur = X.Cod_Cur
                            WHERE X.Cod_Alu = M.Cod_Alu AND C.Cod_Idi = M.Cod_Idi
                              AND X.Num_Per IN (pNumPerAnt1, pNumPerAnt2)) AS Do_Anterior
              FROM FnMatriculasEstatistica(pNumPerAtu, false, false) M
             WHERE NOT M.Eh_Novo) A
     GROUP BY A.Cod_Idi;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'EOR', pNumPerAtu);
END
$$;
