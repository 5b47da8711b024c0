-- Refreshes of the statistics per level and discount band (ETIP, EDN) and per class (EMAMEN, EMAMEG). Each
-- runs in the caller's transaction: the period's rows of the own branch are replaced from one read of the
-- enrolments and the stamp follows; a failure leaves the previous rows and stamp.

-- ETIP: per level and band, the enrolments dated up to day 10 of the second month and, of them, those locked
-- by then.
DROP FUNCTION IF EXISTS dbo.SpEstETIP(varchar);
CREATE FUNCTION dbo.SpEstETIP(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('ETIP', pNumPerAtu);
    vCal record := FnCalendarioEstatistica(pNumPerAtu);
BEGIN
    DELETE FROM TbETIP WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    INSERT INTO TbETIP (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Fxa_Des, Num_MaxMatDia10, Num_MTDia10)
    SELECT vSglUni, pNumPerAtu, M.Cod_Cur, M.Num_Niv, M.Fxa_Des,
           count(*) FILTER (WHERE M.Dat_Mat <= vCal.Dat_Dia10),
           count(*) FILTER (WHERE M.Dat_Mat <= vCal.Dat_Dia10 AND M.Dat_Trc <= vCal.Dat_Dia10)
      FROM FnMatriculasEstatistica(pNumPerAtu, true, false) M
     GROUP BY M.Cod_Cur, M.Num_Niv, M.Fxa_Des;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'ETIP', pNumPerAtu);
END
$$;

-- EDN: per level and band, all enrolments; those dated up to day 10 of the second month and not locked by
-- then; the locks and the enrolments of each month window (month 2 after day 10, months 3 and 4 whole); and
-- those whose last instalment was written off or fully discounted.
DROP FUNCTION IF EXISTS dbo.SpEstEDN(varchar);
CREATE FUNCTION dbo.SpEstEDN(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('EDN', pNumPerAtu);
    vCal record := FnCalendarioEstatistica(pNumPerAtu);
BEGIN
    DELETE FROM TbEDN WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    INSERT INTO TbEDN (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Fxa_Des, Num_MaxMat, Num_LiqMatDia10,
                       Num_MTFim2Mes, Num_MTFim3Mes, Num_MTFim4Mes, Num_TotMat2Mes, Num_TotMat3Mes,
                       Num_TotMat4Mes, Num_PgrUltPar)
    SELECT vSglUni, pNumPerAtu, M.Cod_Cur, M.Num_Niv, M.Fxa_Des, count(*),
           count(*) FILTER (WHERE M.Dat_Mat <= vCal.Dat_Dia10
                              AND (M.Dat_Trc IS NULL OR M.Dat_Trc > vCal.Dat_Dia10)),
           count(*) FILTER (WHERE M.Dat_Trc > vCal.Dat_Dia10 AND M.Dat_Trc <= vCal.Dat_Fim2Mes),
           count(*) FILTER (WHERE M.Dat_Trc > vCal.Dat_Fim2Mes AND M.Dat_Trc <= vCal.Dat_Fim3Mes),
           count(*) FILTER (WHERE M.Dat_Trc > vCal.Dat_Fim3Mes AND M.Dat_Trc <= vCal.Dat_Fim4Mes),
           count(*) FILTER (WHERE M.Dat_Mat > vCal.Dat_Dia10 AND M.Dat_Mat <= vCal.Dat_Fim2Mes),
           count(*) FILTER (WHERE M.Dat_Mat > vCal.Dat_Fim2Mes AND M.Dat_Mat <= vCal.Dat_Fim3Mes),
           count(*) FILTER (WHERE M.Dat_Mat > vCal.Dat_Fim3Mes AND M.Dat_Mat <= vCal.Dat_Fim4Mes),
           count(*) FILTER (WHERE EXISTS (
               SELECT 1 FROM TbFF F
                WHERE F.Num_Per = pNumPerAtu AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur
                  AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur AND F.Num_Par = F.Pla_Pgto
                  AND (F.Cod_Bxa IS NOT NULL OR F.Per_Des >= 100)))
      FROM FnMatriculasEstatistica(pNumPerAtu, true, false) M
     GROUP BY M.Cod_Cur, M.Num_Niv, M.Fxa_Des;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'EDN', pNumPerAtu);
END
$$;

-- The classes of a period as EMAMEN and EMAMEG count them: every regular class not cancelled, its shift by
-- its start ('M' before noon, 'T' before 18:00, else 'N'; none without a start), its real students (ARE) and
-- revenue students (ARC) among the enrolments "MP" and "MD", 0 when it has none.
CREATE OR REPLACE FUNCTION dbo.FnTurmasEstatistica(pNumPer varchar)
RETURNS TABLE (Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint, Cod_Idi char(1), Flg_Tno char(1),
               Flg_DiaAul varchar, Hor_Ini time, Hor_Fim time, Cod_Pro integer, Tot_ARE integer, Tot_ARC numeric)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT T.Cod_Cur, T.Num_Niv, T.Num_Tur, C.Cod_Idi,
           CASE WHEN T.Hor_Ini IS NULL THEN NULL WHEN T.Hor_Ini < '12:00' THEN 'M'
                WHEN T.Hor_Ini < '18:00' THEN 'T' ELSE 'N' END,
           T.Flg_DiaAul, T.Hor_Ini, T.Hor_Fim, T.Cod_Pro,
           COALESCE(count(DISTINCT M.Cod_Alu), 0)::integer, COALESCE(sum(M.ARC), 0)
      FROM TbTurmas T
      JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur = 'R'
      LEFT JOIN FnMatriculasEstatistica(pNumPer, false, false) M
             ON M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv AND M.Num_Tur = T.Num_Tur
     WHERE T.Num_Per = pNumPer AND T.Dat_Can IS NULL
     GROUP BY T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, C.Cod_Idi
$$;

DROP FUNCTION IF EXISTS dbo.SpEstEMAMEN(varchar);
CREATE FUNCTION dbo.SpEstEMAMEN(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('EMAMEN', pNumPerAtu);
BEGIN
    PERFORM FnCalendarioEstatistica(pNumPerAtu);
    DELETE FROM TbEMAMEN WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    -- The class times are kept on the day the program reads as a bare time.
    INSERT INTO TbEMAMEN (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_Tno, Flg_DiaAul, Tot_ARE, Tot_ARC,
                          Hor_Ini, Hor_Fim, Cod_Pro)
    SELECT vSglUni, pNumPerAtu, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Flg_Tno, T.Flg_DiaAul, T.Tot_ARE, T.Tot_ARC,
           DATE '1899-12-30' + T.Hor_Ini, DATE '1899-12-30' + T.Hor_Fim, T.Cod_Pro
      FROM FnTurmasEstatistica(pNumPerAtu) T;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'EMAMEN', pNumPerAtu);
END
$$;

-- EMAMEG: EMAMEN's classes summed by language.
DROP FUNCTION IF EXISTS dbo.SpEstEMAMEG(varchar);
CREATE FUNCTION dbo.SpEstEMAMEG(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('EMAMEG', pNumPerAtu);
BEGIN
    PERFORM FnCalendarioEstatistica(pNumPerAtu);
    DELETE FROM TbEMAMEG WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    INSERT INTO TbEMAMEG (Sgl_Uni, Num_Per, Cod_Idi, Tot_ARE, Tot_ARC, Num_TotTur)
    SELECT vSglUni, pNumPerAtu, T.Cod_Idi, sum(T.Tot_ARE), sum(T.Tot_ARC), count(*)
      FROM FnTurmasEstatistica(pNumPerAtu) T
     GROUP BY T.Cod_Idi;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'EMAMEG', pNumPerAtu);
END
$$;
