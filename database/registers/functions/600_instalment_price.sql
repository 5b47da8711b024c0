-- The price of an instalment: the one source of every screen, report and trigger that shows or charges a
-- monthly fee.

-- The price of a row of TbPrecos, or null when it is no price: 0,00 or less, or not a number, which only rows
-- written before prices were checked can hold. A level whose price in force is no price is a level without one.
CREATE OR REPLACE FUNCTION dbo.FnPrecoValido(pValor numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN pValor > 0 AND pValor <> 'NaN' THEN pValor END
$$;

-- The package an enrolment belongs to, when it is one (a row of TbPacMat): a package of two or more enrolments
-- prices each member by the row it recorded (for a member moved to another level since, that level's price in
-- force on the recorded day), and shares the sum of the members' integral values among all their instalments.
DROP FUNCTION IF EXISTS dbo.FnPrecoPacote(varchar, integer, integer, integer, integer);
CREATE FUNCTION dbo.FnPrecoPacote(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer, pCodAlu integer)
RETURNS TABLE (Vlr numeric, Membros bigint, Soma numeric, Completo boolean, Parcelas numeric)
LANGUAGE plpgsql STABLE
-- One row at most: the planner of the statements that price must not take it for a thousand.
ROWS 1
AS $$
BEGIN
    RETURN QUERY
    SELECT (SELECT dbo.FnPrecoValido(pr.Vlr_Int) FROM dbo.TbPrecos pr
             WHERE pr.Num_Per = pm.Num_Per AND pr.Cod_Grp = pm.Cod_Grp AND pr.Cod_Cur = pm.Cod_Cur
               AND pr.Num_Niv = pm.Num_Niv AND pr.Dat_VigIni <= pm.Dat_VigIni::date
             ORDER BY pr.Dat_VigIni DESC LIMIT 1) AS Vlr,
           mem.Membros, mem.Soma, mem.Completo,
           coalesce(nullif(mem.Parcelas, 0), mem.Planos) AS Parcelas
      FROM dbo.TbPacMat pm
      CROSS JOIN LATERAL (
        SELECT count(*) AS Membros, sum(o.Vlr) AS Soma, bool_and(o.Vlr IS NOT NULL) AS Completo,
               sum(o.Parcelas) AS Parcelas, sum(o.Pla_Pgto) AS Planos
          FROM (SELECT (SELECT dbo.FnPrecoValido(pr.Vlr_Int) FROM dbo.TbPrecos pr
                         WHERE pr.Num_Per = o.Num_Per AND pr.Cod_Grp = o.Cod_Grp AND pr.Cod_Cur = o.Cod_Cur
                           AND pr.Num_Niv = o.Num_Niv AND pr.Dat_VigIni <= o.Dat_VigIni::date
                         ORDER BY pr.Dat_VigIni DESC LIMIT 1) AS Vlr,
                       (SELECT count(*) FROM dbo.TbFF f
                         WHERE f.Num_Per = o.Num_Per AND f.Cod_Alu = o.Cod_Alu AND f.Cod_Cur = o.Cod_Cur
                           AND f.Num_Niv = o.Num_Niv AND f.Num_Tur = o.Num_Tur) AS Parcelas,
                       o.Pla_Pgto
                  FROM dbo.TbPacMat o
                 WHERE o.Cod_Alu = pm.Cod_Alu AND o.Cod_Pac = pm.Cod_Pac) o) mem
     WHERE pm.Num_Per = pNumPer AND pm.Cod_Cur = pCodCur AND pm.Num_Niv = pNumNiv
       AND pm.Num_Tur = pNumTur AND pm.Cod_Alu = pCodAlu;
END
$$;

-- FnPrecoParcela is the set-based core: plain SQL, so that the planner inlines it into the caller's query
-- (the instalment grid prices every row of a student in one statement). It never raises: a plan missing in
-- the period comes back as Erro 2 with its message, and SpCalculaParcela turns it into the error callers
-- expect. Class or student 0 (or null) means none.
-- FnPrecoParcelaNoDia is its rule given the branch (pSglUni, TbParametros.Sgl_Uni) and the course-line
-- enrolment's day (pDatCri, null for any other enrolment): a statement that has already read the enrolment and
-- the parameters passes them, and its plan does not read them again for every enrolment it prices.
DROP FUNCTION IF EXISTS dbo.FnPrecoParcela(varchar, integer, integer, integer, integer, integer);
DROP FUNCTION IF EXISTS dbo.FnPrecoParcelaNoDia(varchar, integer, integer, integer, integer, integer, varchar, date);
CREATE FUNCTION dbo.FnPrecoParcelaNoDia(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                        pCodAlu integer, pPlaPgto integer, pSglUni varchar, pDatCri date)
RETURNS TABLE (VlrPar numeric, VlrInt numeric, Erro integer, Msg text)
LANGUAGE sql STABLE AS $$
SELECT CASE WHEN v.Vint IS NULL OR pPlaPgto IS NULL OR pPlaPgto < 1 THEN 0::numeric
            WHEN v.Pacote THEN coalesce(round(v.SomaPac / nullif(v.ParcelasPac, 0), 2), 0)
            WHEN NOT v.Plano THEN 0::numeric
            ELSE round(v.Vint * (1 + coalesce(v.Acr, 0) / 100) / pPlaPgto, 2) END,
       coalesce(v.Vint, 0),
       CASE WHEN v.Vint IS NULL THEN 1
            WHEN pPlaPgto IS NULL OR pPlaPgto < 1 OR v.Pacote OR v.Plano THEN 0
            ELSE 2 END,
       CASE WHEN v.Vint IS NOT NULL AND pPlaPgto >= 1 AND NOT v.Pacote AND NOT v.Plano
            THEN 'Plano de pagamento não cadastrado para o período.' END
  FROM (
    SELECT CASE WHEN pac.Membros >= 2
                -- A member without its recorded price leaves the whole package unpriced, never cheaper.
                THEN CASE WHEN pac.Completo THEN pac.Vlr END
                ELSE (SELECT dbo.FnPrecoValido(pr.Vlr_Int) FROM dbo.TbPrecos pr
                       WHERE pr.Num_Per = pNumPer AND pr.Cod_Cur = pCodCur AND pr.Num_Niv = pNumNiv
                         AND pr.Cod_Grp = (SELECT gu.Cod_Grp FROM dbo.TbGrpUni gu
                                            WHERE gu.Sgl_Uni = pSglUni
                                              AND gu.Flg_Per = CASE WHEN split_part(pNumPer, '/', 2) ~ '^[0-9]$'
                                                                    THEN split_part(pNumPer, '/', 2)::smallint END)
                         AND pr.Dat_VigIni <= current_date
                         -- A course-line enrolment keeps the price of its day unless a later one is
                         -- marked to apply to every open monthly fee.
                         AND (pr.sFlgMatAntLV = 'S' OR pDatCri IS NULL OR pr.Dat_VigIni <= pDatCri)
                       ORDER BY pr.Dat_VigIni DESC LIMIT 1)
           END AS Vint,
           pl.Per_Acr AS Acr,
           pl.Existe IS NOT NULL AS Plano,
           coalesce(pac.Membros >= 2, false) AS Pacote,
           pac.Soma AS SomaPac,
           pac.Parcelas AS ParcelasPac
      -- The plan of the period, read once for its existence and its increase (one row at most: its key).
      FROM (SELECT) uma
      LEFT JOIN (SELECT pl.Per_Acr, true AS Existe FROM dbo.TbPlanoPgto pl
                  WHERE pl.Num_Per = pNumPer AND pl.Pla_Pgto = pPlaPgto) pl ON true
      -- Read apart, and only for a member of a package: most enrolments are none, and every statement that prices
      -- would otherwise prepare the package's reading.
      LEFT JOIN LATERAL (
        SELECT * FROM dbo.FnPrecoPacote(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu)
         WHERE EXISTS (SELECT 1 FROM dbo.TbPacMat pm
                        WHERE pm.Num_Per = pNumPer AND pm.Cod_Cur = pCodCur AND pm.Num_Niv = pNumNiv
                          AND pm.Num_Tur = pNumTur AND pm.Cod_Alu = pCodAlu)
        OFFSET 0) pac ON true
    -- Each of the values above is read by several columns below: computed once.
    OFFSET 0
  ) v
$$;

CREATE FUNCTION dbo.FnPrecoParcela(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                   pCodAlu integer, pPlaPgto integer)
RETURNS TABLE (VlrPar numeric, VlrInt numeric, Erro integer, Msg text)
LANGUAGE sql STABLE AS $$
SELECT p.*
  -- The branch and the course-line enrolment's day, read once (pulled up, their reading would be repeated where
  -- they are used).
  FROM (SELECT (SELECT pa.Sgl_Uni FROM dbo.TbParametros pa LIMIT 1) AS SglUni,
               (SELECT CASE WHEN m.Num_Per = (SELECT coalesce(pa.sNumPerLV, '9999/9')
                                                FROM dbo.TbParametros pa LIMIT 1)
                            THEN m.Dat_Cri::date END
                  FROM dbo.TbMatricula m
                 WHERE m.Num_Per = pNumPer AND m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv
                   AND m.Num_Tur = pNumTur AND m.Cod_Alu = pCodAlu) AS DatCri
        OFFSET 0) lv
 CROSS JOIN LATERAL dbo.FnPrecoParcelaNoDia(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu, pPlaPgto, lv.SglUni,
                                            lv.DatCri) p
$$;

-- One instalment: VlrPar the value of one instalment of the plan (0 without a plan), VlrInt the level's
-- integral value, Erro 1 when the branch has no price group or the level no price (both values 0); a price of
-- 0,00 or less is no price.
-- pTabTemp is a flag, never a table name: when not null, the session's TEMP table TbPacMatTmp (the package
-- being simulated, laid out as TbPacMat, with Pla_Pgto as the count of instalments) prices the level when it
-- is one of two or more rows there.
DROP FUNCTION IF EXISTS dbo.SpCalculaParcela(varchar, integer, integer, integer, integer, integer, text);
CREATE FUNCTION dbo.SpCalculaParcela(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                     pCodAlu integer, pPlaPgto integer, pTabTemp text)
RETURNS TABLE (VlrPar numeric, VlrInt numeric, Erro integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    r record;
    vSoma numeric;
    vParcelas numeric;
    vCompleto boolean;
BEGIN
    SELECT * INTO r FROM dbo.FnPrecoParcela(pNumPer, pCodCur, pNumNiv, nullif(pNumTur, 0), nullif(pCodAlu, 0),
                                            pPlaPgto);
    IF r.Erro = 2 THEN
        RAISE EXCEPTION '%', r.Msg USING ERRCODE = 'P0001';
    END IF;
    VlrPar := r.VlrPar;
    VlrInt := r.VlrInt;
    Erro := r.Erro;
    IF pTabTemp IS NOT NULL AND Erro = 0 AND pPlaPgto >= 1 AND to_regclass('pg_temp.tbpacmattmp') IS NOT NULL THEN
        EXECUTE $q$
            SELECT sum(v.Vlr), sum(v.Pla_Pgto), bool_and(v.Vlr IS NOT NULL)
              FROM (SELECT (SELECT dbo.FnPrecoValido(pr.Vlr_Int) FROM dbo.TbPrecos pr
                             WHERE pr.Num_Per = t.Num_Per AND pr.Cod_Grp = t.Cod_Grp AND pr.Cod_Cur = t.Cod_Cur
                               AND pr.Num_Niv = t.Num_Niv AND pr.Dat_VigIni = t.Dat_VigIni::date) AS Vlr,
                           t.Pla_Pgto, t.Cod_Pac
                      FROM pg_temp.TbPacMatTmp t) v
             WHERE v.Cod_Pac = (SELECT s.Cod_Pac FROM pg_temp.TbPacMatTmp s
                                 WHERE s.Num_Per = $1 AND s.Cod_Cur = $2 AND s.Num_Niv = $3 LIMIT 1)
            HAVING count(*) >= 2 $q$
        INTO vSoma, vParcelas, vCompleto USING pNumPer, pCodCur, pNumNiv;
        IF NOT vCompleto THEN
            VlrPar := 0;
            Erro := 1;
        ELSIF vParcelas > 0 THEN
            VlrPar := round(vSoma / vParcelas, 2);
        END IF;
    END IF;
    RETURN NEXT;
END
$$;

-- A student's instalments are read by student across periods (the instalment grid, the set form below).
CREATE INDEX IF NOT EXISTS IxTbFF_CodAlu ON dbo.TbFF (Cod_Alu);

-- Every instalment of a student in a period (every period when pNumPer is null) with its price, in one
-- statement; a row whose plan is missing carries Erro 2 and the message instead of raising.
DROP FUNCTION IF EXISTS dbo.SpCalculaParcelas(varchar, integer);
CREATE FUNCTION dbo.SpCalculaParcelas(pNumPer varchar, pCodAlu integer)
RETURNS TABLE (Num_Per varchar, Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint, Pla_Pgto smallint,
               Num_Par smallint, VlrPar numeric, VlrInt numeric, Erro integer, Msg text)
LANGUAGE sql STABLE AS $$
SELECT f.Num_Per, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par, p.VlrPar, p.VlrInt, p.Erro, p.Msg
  FROM dbo.TbFF f
 CROSS JOIN LATERAL dbo.FnPrecoParcela(f.Num_Per, f.Cod_Cur, f.Num_Niv, nullif(f.Num_Tur, 0), f.Cod_Alu,
                                       f.Pla_Pgto) p
 WHERE f.Cod_Alu = pCodAlu AND (pNumPer IS NULL OR f.Num_Per = pNumPer)
 ORDER BY f.Num_Per, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par
$$;
