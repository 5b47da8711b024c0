-- The demo branch's calendar, built around the day the demo is created so that it never ages: the current
-- period runs from about three months before that day to about five months after it, the next one follows it
-- and two earlier ones precede it. Periods are named as the branch names them, year and term, three terms a
-- year: the day's third of the year is the current term, and the term after 2026/3 is 2027/1.
CREATE OR REPLACE FUNCTION dbo.FnPeriodosDemo(pDia date)
RETURNS TABLE (Desloc integer, Num_Per varchar, Dat_PriAul date, Dat_UltAul date)
LANGUAGE sql IMMUTABLE AS $$
WITH atual AS (
    SELECT extract(year FROM pDia)::integer * 3 + (extract(month FROM pDia)::integer - 1) / 4 AS Termo,
           date_trunc('week', pDia - interval '3 months')::date AS Ini,
           date_trunc('week', pDia + interval '5 months')::date + 4 AS Fim
), anterior AS (
    -- Two weeks of holidays between periods: each earlier one ends on the Friday two weeks before the next.
    SELECT date_trunc('week', a.Ini - 17 - interval '4 months')::date AS Ini, a.Ini - 17 AS Fim FROM atual a
), periodos AS (
    SELECT 0 AS Desloc, Ini, Fim FROM atual
    UNION ALL
    SELECT 1, a.Fim + 17, date_trunc('week', a.Fim + 17 + interval '4 months')::date + 4 FROM atual a
    UNION ALL
    SELECT -1, Ini, Fim FROM anterior
    UNION ALL
    SELECT -2, date_trunc('week', p.Ini - 17 - interval '4 months')::date, p.Ini - 17 FROM anterior p
)
SELECT p.Desloc, ((a.Termo + p.Desloc) / 3 || '/' || (a.Termo + p.Desloc) % 3 + 1)::varchar, p.Ini, p.Fim
  FROM periodos p CROSS JOIN atual a
$$;

-- The demo's period at an offset from the current one (0 current, 1 next, -1 and -2 earlier), as of today.
CREATE OR REPLACE FUNCTION dbo.FnPeriodoDemo(pDesloc integer) RETURNS varchar
LANGUAGE sql STABLE AS $$
SELECT p.Num_Per FROM dbo.FnPeriodosDemo(current_date) p WHERE p.Desloc = pDesloc
$$;

CREATE OR REPLACE FUNCTION dbo.FnInicioPeriodoDemo(pDesloc integer) RETURNS date
LANGUAGE sql STABLE AS $$
SELECT p.Dat_PriAul FROM dbo.FnPeriodosDemo(current_date) p WHERE p.Desloc = pDesloc
$$;

CREATE OR REPLACE FUNCTION dbo.FnFimPeriodoDemo(pDesloc integer) RETURNS date
LANGUAGE sql STABLE AS $$
SELECT p.Dat_UltAul FROM dbo.FnPeriodosDemo(current_date) p WHERE p.Desloc = pDesloc
$$;

-- The class day nearest to a day, going forward (pPasso 1) or back (-1), for the class-day digits of a class
-- (1 = Sunday .. 7 = Saturday): a class's first and last lessons within its period.
CREATE OR REPLACE FUNCTION dbo.FnDiaAulaDemo(pDia date, pDias varchar, pPasso integer) RETURNS date
LANGUAGE sql IMMUTABLE AS $$
SELECT pDia + pPasso * min(k)
  FROM generate_series(0, 6) k
 WHERE strpos(pDias, (extract(dow FROM pDia + pPasso * k)::integer + 1)::text) > 0
$$;

-- Only the builder of the demo uses them.
REVOKE EXECUTE ON FUNCTION dbo.FnPeriodosDemo(date), dbo.FnPeriodoDemo(integer), dbo.FnInicioPeriodoDemo(integer),
    dbo.FnFimPeriodoDemo(integer), dbo.FnDiaAulaDemo(date, varchar, integer) FROM PUBLIC, "Usuarios";
