-- Refreshes of the statistics of who enrolled (EDMA, ENNA, EMIS, EMD), the information service (EAI), the
-- course line (EMLV) and the permanence of the students (EPP). Each runs in the caller's transaction under the
-- lock of its statistic, branch and period; its rows of the own branch are replaced from one read and the
-- stamp follows.

-- EDMA: per enrolment day (none when the enrolment has no date) and language, new and old students as ARE
-- (one per student and course) and ARC.
DROP FUNCTION IF EXISTS dbo.SpEstEDMA(varchar);
CREATE FUNCTION dbo.SpEstEDMA(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('EDMA', pNumPerAtu);
BEGIN
    PERFORM FnCalendarioEstatistica(pNumPerAtu);
    DELETE FROM TbEDMA WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    INSERT INTO TbEDMA (Sgl_Uni, Num_Per, Dat_Mat, Cod_Idi, ARE_Nov, ARE_Ant, ARC_Nov, ARC_Ant)
    SELECT vSglUni, pNumPerAtu, A.Dat_Mat, A.Cod_Idi,
           count(*) FILTER (WHERE A.Eh_Novo), count(*) FILTER (WHERE NOT A.Eh_Novo),
           COALESCE(sum(A.ARC) FILTER (WHERE A.Eh_Novo), 0), COALESCE(sum(A.ARC) FILTER (WHERE NOT A.Eh_Novo), 0)
      FROM (SELECT M.Cod_Alu, M.Cod_Cur, M.Cod_Idi, min(M.Dat_MatReal) AS Dat_Mat, bool_and(M.Eh_Novo) AS Eh_Novo,
                   max(M.ARC) AS ARC
              FROM FnMatriculasEstatistica(pNumPerAtu, false, false) M
             GROUP BY M.Cod_Alu, M.Cod_Cur, M.Cod_Idi) A
     GROUP BY A.Dat_Mat, A.Cod_Idi;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'EDMA', pNumPerAtu);
END
$$;

-- ENNA: per level of admission, the new students (locked ones too) as ARE and ARC.
DROP FUNCTION IF EXISTS dbo.SpEstENNA(varchar);
CREATE FUNCTION dbo.SpEstENNA(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('ENNA', pNumPerAtu);
BEGIN
    PERFORM FnCalendarioEstatistica(pNumPerAtu);
    DELETE FROM TbENNA WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    INSERT INTO TbENNA (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Cod_Idi, ARE_Nov, ARC_Nov)
    SELECT vSglUni, pNumPerAtu, A.Cod_Cur, A.Num_Niv, A.Cod_Idi, count(*), sum(A.ARC)
      FROM (SELECT M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Cod_Idi, max(M.ARC) AS ARC
              FROM FnMatriculasEstatistica(pNumPerAtu, true, false) M
             WHERE M.Eh_Novo
             GROUP BY M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Cod_Idi) A
     GROUP BY A.Cod_Cur, A.Num_Niv, A.Cod_Idi;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'ENNA', pNumPerAtu);
END
$$;

-- EMIS: the enrolments (locked ones too) per year of birth and sex; students without either are left out.
DROP FUNCTION IF EXISTS dbo.SpEstEMIS(varchar);
CREATE FUNCTION dbo.SpEstEMIS(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('EMIS', pNumPerAtu);
BEGIN
    PERFORM FnCalendarioEstatistica(pNumPerAtu);
    DELETE FROM TbEMIS WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    INSERT INTO TbEMIS (Sgl_Uni, Num_Per, Ano_Nas, Flg_Sxo, Num_Mat)
    SELECT vSglUni, pNumPerAtu, extract(year FROM A.Dat_Nas)::smallint, A.Flg_Sxo, count(*)
      FROM FnMatriculasEstatistica(pNumPerAtu, true, false) M
      JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
     WHERE A.Dat_Nas IS NOT NULL AND A.Flg_Sxo IN ('M', 'F')
     GROUP BY extract(year FROM A.Dat_Nas), A.Flg_Sxo;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'EMIS', pNumPerAtu);
END
$$;

-- EMD: the enrolments per discount band and language, of old and new students.
DROP FUNCTION IF EXISTS dbo.SpEstEMD(varchar);
CREATE FUNCTION dbo.SpEstEMD(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('EMD', pNumPerAtu);
BEGIN
    PERFORM FnCalendarioEstatistica(pNumPerAtu);
    DELETE FROM TbEMD WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    INSERT INTO TbEMD (Sgl_Uni, Num_Per, Fxa_Des, Cod_Idi, Num_MatAnt, Num_MatNov)
    SELECT vSglUni, pNumPerAtu, M.Fxa_Des, M.Cod_Idi, count(*) FILTER (WHERE NOT M.Eh_Novo),
           count(*) FILTER (WHERE M.Eh_Novo)
      FROM FnMatriculasEstatistica(pNumPerAtu, false, false) M
     GROUP BY M.Fxa_Des, M.Cod_Idi;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'EMD', pNumPerAtu);
END
$$;

-- EAI: the information-service contacts of the branch and period per level of interest.
DROP FUNCTION IF EXISTS dbo.SpEstEAI(varchar);
CREATE FUNCTION dbo.SpEstEAI(pNumPerAtu varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('EAI', pNumPerAtu);
BEGIN
    PERFORM FnCalendarioEstatistica(pNumPerAtu);
    DELETE FROM TbEAI WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerAtu;
    INSERT INTO TbEAI (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Tot_Atd)
    SELECT vSglUni, pNumPerAtu, L.Cod_Cur, L.Num_Niv, count(*)
      FROM TbLogAtd L
     WHERE L.Sgl_Uni = vSglUni AND L.Num_Per = pNumPerAtu AND L.Cod_Cur IS NOT NULL AND L.Num_Niv IS NOT NULL
     GROUP BY L.Cod_Cur, L.Num_Niv;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'EAI', pNumPerAtu);
END
$$;

-- EMLV: the course line's enrolments (all but "PM") of its period per language, activity ('S': "MP" without
-- a final average) and enrolment date, as ARE and ARC.
DROP FUNCTION IF EXISTS dbo.SpEstEMLV(varchar);
CREATE FUNCTION dbo.SpEstEMLV(pNumPerLV varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('EMLV', pNumPerLV);
BEGIN
    IF pNumPerLV IS DISTINCT FROM '9999/9' OR NOT EXISTS (SELECT 1 FROM TbPeriodos WHERE Num_Per = pNumPerLV) THEN
        RAISE EXCEPTION 'Período inválido.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    DELETE FROM TbEMLV WHERE Sgl_Uni = vSglUni AND Num_Per = pNumPerLV;
    INSERT INTO TbEMLV (Sgl_Uni, Num_Per, Cod_Idi, Flg_Atv, Dat_Mat, Tot_ARE, Tot_ARC)
    SELECT vSglUni, pNumPerLV, A.Cod_Idi, A.Flg_Atv, A.Dat_Mat, count(*), sum(A.ARC)
      FROM (SELECT M.Cod_Alu, M.Cod_Cur, C.Cod_Idi,
                   CASE WHEN bool_or(btrim(M.Flg_Mat) = 'MP' AND M.Not_MF IS NULL) THEN 'S' ELSE 'N' END AS Flg_Atv,
                   min(D.Dat_Mat) AS Dat_Mat,
                   1 - LEAST(GREATEST(COALESCE(max(D.Per_Des), 0), 0), 100) / 100 AS ARC
              FROM TbMatricula M
              JOIN TbParametros P ON P.Sgl_Uni = M.Sgl_Uni
              JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur
              LEFT JOIN FnDataDescontoMatriculas(pNumPerLV, true) D
                ON (D.Cod_Alu, D.Cod_Cur, D.Num_Niv, D.Num_Tur) = (M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur)
             WHERE M.Num_Per = pNumPerLV AND COALESCE(M.Via_HE, 'N') = 'N' AND btrim(M.Flg_Mat) <> 'PM'
             GROUP BY M.Cod_Alu, M.Cod_Cur, C.Cod_Idi) A
     GROUP BY A.Cod_Idi, A.Flg_Atv, A.Dat_Mat;
    PERFORM FnGravaCarimboEstatistica(vSglUni, 'EMLV', pNumPerLV);
END
$$;

-- EPP: the average number of distinct periods studied by the branch's students (counted enrolments, transfers
-- included) by their age in completed years at the first lesson of their first period: up to 8, 9 to 10,
-- 11 to 16, 17 on; 0 for a band without students. Students without a birth date are left out.
DROP FUNCTION IF EXISTS dbo.SpEstEPP();
CREATE FUNCTION dbo.SpEstEPP()
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni char(3) := FnIniciaEstatistica('EPP', NULL);
BEGIN
    DELETE FROM TbEPP WHERE Sgl_Uni = vSglUni;
    INSERT INTO TbEPP (Sgl_Uni, Med_PerFxa1, Med_PerFxa2, Med_PerFxa3, Med_PerFxa4, Dat_UltAtz)
    SELECT vSglUni,
           COALESCE(round(avg(S.Periodos) FILTER (WHERE S.Idade <= 8), 2), 0),
           COALESCE(round(avg(S.Periodos) FILTER (WHERE S.Idade BETWEEN 9 AND 10), 2), 0),
           COALESCE(round(avg(S.Periodos) FILTER (WHERE S.Idade BETWEEN 11 AND 16), 2), 0),
           COALESCE(round(avg(S.Periodos) FILTER (WHERE S.Idade >= 17), 2), 0),
           LOCALTIMESTAMP(0)
      FROM (SELECT M.Cod_Alu, count(DISTINCT M.Num_Per) AS Periodos,
                   extract(year FROM age(min(Per.Dat_PriAul), A.Dat_Nas)) AS Idade
              FROM TbMatricula M
              JOIN TbParametros P ON P.Sgl_Uni = M.Sgl_Uni
              JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur AND C.Tip_Cur = 'R'
              JOIN TbPeriodos Per ON Per.Num_Per = M.Num_Per AND Per.Num_Per <> '9999/9'
              JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu AND A.Dat_Nas IS NOT NULL
             WHERE COALESCE(M.Via_HE, 'N') = 'N' AND btrim(M.Flg_Mat) IN ('MP', 'MD', 'MT', 'TR')
             GROUP BY M.Cod_Alu, A.Dat_Nas) S;
END
$$;
