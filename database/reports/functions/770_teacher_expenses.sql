-- Teacher-expense control of the regular courses (CDP): what each class's teacher costs, the trial teachers'
-- cost and the figures per level in TbCDP.

-- Whether a course of language pCodIdi is among the chosen ones: none chosen means every language.
CREATE OR REPLACE FUNCTION dbo.FnIdiomaEscolhidoCDP(pCodIdi char, pIdiIng varchar, pIdiEsp varchar, pIdiPor varchar)
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
    SELECT (pIdiIng IS NULL AND pIdiEsp IS NULL AND pIdiPor IS NULL) OR pCodIdi IN (pIdiIng, pIdiEsp, pIdiPor)
$$;

-- Each teacher's current pay letter: the letter of his latest promotion (a teacher without one has none). Plain
-- SQL, so that the planner inlines it into the caller's query.
CREATE OR REPLACE FUNCTION dbo.FnLetrasProfessores()
RETURNS TABLE (Cod_Pro integer, Let varchar)
LANGUAGE sql STABLE
AS $$
    SELECT DISTINCT ON (L.Cod_Pro) L.Cod_Pro, L.Let FROM dbo.TbPromoProf L ORDER BY L.Cod_Pro, L.Dat_Prm DESC
$$;

-- The classes of a period the control counts (regular courses, not cancelled) with their enrolment count (every
-- row of the class), their own teacher and cost, and their trial teacher and cost (none and 0 without a trial
-- row). A teacher costs, in a class of a level, the period value of the expense band of his current letter
-- holding the class's count, plus the annuity: whole years completed from Dat_AdmAnu to the server's date ×
-- Per_AnuPro % of it, in cents; 0 with no teacher or no band, no annuity without a date or a percentage. The one
-- source of the existing cost SpGravaCDP stores and of the trial cost the grid shows.
CREATE OR REPLACE FUNCTION dbo.FnTurmasCDP(pNumPer varchar)
RETURNS TABLE (Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint, Cod_Idi char(1), Qtd_Alu bigint,
               Cod_Pro integer, Vlr_Exi numeric, Cod_ProTen integer, Vlr_Ten numeric)
LANGUAGE sql STABLE
AS $$
    WITH Tur AS (
        SELECT T.Cod_Cur, T.Num_Niv, T.Num_Tur, C.Cod_Idi, T.Cod_Pro, X.Cod_Pro AS Cod_ProTen,
               (SELECT count(M.Cod_Alu) FROM dbo.TbMatricula M
                 WHERE M.Num_Per = T.Num_Per AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv
                   AND M.Num_Tur = T.Num_Tur) AS Qtd_Alu
          FROM dbo.TbTurmas T
          JOIN dbo.TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur = 'R'
          LEFT JOIN dbo.TbDespProfCurRegTen X
                 ON X.Num_Per = T.Num_Per AND X.Cod_Cur = T.Cod_Cur AND X.Num_Niv = T.Num_Niv AND X.Num_Tur = T.Num_Tur
         WHERE T.Num_Per = pNumPer AND T.Dat_Can IS NULL),
    Custo AS (
        SELECT P.Cod_Pro, D.Cod_Cur, D.Num_Niv, D.Fxa_Ini, D.Fxa_Fim,
               D.Vlr_TotPer + round(D.Vlr_TotPer * COALESCE(GREATEST(extract(year FROM age(current_date, P.Dat_AdmAnu)), 0), 0)
                                    * COALESCE((SELECT max(R.Per_AnuPro) FROM dbo.TbParametros R), 0) / 100, 2) AS Vlr
          FROM dbo.TbProfessor P
          JOIN dbo.FnLetrasProfessores() L ON L.Cod_Pro = P.Cod_Pro
          JOIN dbo.TbDespProfCurReg D ON D.Let = L.Let
         WHERE P.Cod_Pro IN (SELECT Tur.Cod_Pro FROM Tur UNION SELECT Tur.Cod_ProTen FROM Tur))
    SELECT Tur.Cod_Cur, Tur.Num_Niv, Tur.Num_Tur, Tur.Cod_Idi, Tur.Qtd_Alu,
           Tur.Cod_Pro, COALESCE(E.Vlr, 0), Tur.Cod_ProTen, COALESCE(X.Vlr, 0)
      FROM Tur
      LEFT JOIN Custo E ON E.Cod_Pro = Tur.Cod_Pro AND E.Cod_Cur = Tur.Cod_Cur AND E.Num_Niv = Tur.Num_Niv
                       AND Tur.Qtd_Alu BETWEEN E.Fxa_Ini AND E.Fxa_Fim
      LEFT JOIN Custo X ON X.Cod_Pro = Tur.Cod_ProTen AND X.Cod_Cur = Tur.Cod_Cur AND X.Num_Niv = Tur.Num_Niv
                       AND Tur.Qtd_Alu BETWEEN X.Fxa_Ini AND X.Fxa_Fim
$$;

-- The average revenue students (ARC, the statistics' rule: 1 less the highest discount of its instalments, 0 to
-- 100 %) of the "MP" and "MD" enrolments of the own branch per class of each regular level of a period, over its
-- classes not cancelled. Only the ARC is read, so it skips the rest of the statistics' enrolment row.
CREATE OR REPLACE FUNCTION dbo.FnMediaARCCDP(pNumPer varchar)
RETURNS TABLE (Cod_Cur smallint, Num_Niv smallint, Med_ARC numeric)
LANGUAGE sql STABLE
AS $$
    SELECT T.Cod_Cur, T.Num_Niv, round(COALESCE(sum(A.ARC), 0) / count(DISTINCT T.Num_Tur), 4)
      FROM dbo.TbTurmas T
      JOIN dbo.TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur = 'R'
      LEFT JOIN (SELECT M.Cod_Cur, M.Num_Niv, M.Num_Tur,
                        1 - LEAST(GREATEST(COALESCE(max(F.Per_Des), 0), 0), 100) / 100 AS ARC
                   FROM dbo.TbMatricula M
                   JOIN dbo.TbParametros P ON P.Sgl_Uni = M.Sgl_Uni
                   LEFT JOIN dbo.TbFF F ON F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur
                                       AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur
                  WHERE M.Num_Per = pNumPer AND COALESCE(M.Via_HE, 'N') = 'N' AND btrim(M.Flg_Mat) IN ('MP', 'MD')
                  GROUP BY M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu) A
             ON A.Cod_Cur = T.Cod_Cur AND A.Num_Niv = T.Num_Niv AND A.Num_Tur = T.Num_Tur
     WHERE T.Num_Per = pNumPer AND T.Dat_Can IS NULL
     GROUP BY T.Cod_Cur, T.Num_Niv
$$;

-- Replaces, for the own branch and period, the TbCDP rows of the regular levels of the chosen languages by the
-- levels that have a class of the period: their classes, the previous period's average ARC per class (the
-- statistics' ARC of "MP" and "MD"; 0 without a previous period or classes there), the integral fee of the level,
-- the virtual revenue (classes × average × fee, in cents) and the cost of the classes' own teachers.
DROP FUNCTION IF EXISTS dbo.SpGravaCDP(varchar, varchar, varchar, varchar, varchar, varchar);
CREATE FUNCTION dbo.SpGravaCDP(NumPer varchar, PerAnt varchar, SglUni varchar, IdiIng varchar, IdiEsp varchar,
                               IdiPor varchar, OUT Erro integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni varchar := FnFilialPropria();
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitCDP'], 'Usuário sem permissão para este controle.');
    IF btrim(SglUni) IS DISTINCT FROM vSglUni THEN
        RAISE EXCEPTION 'A filial % não é a desta base de dados.', SglUni USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbPeriodos P WHERE P.Num_Per = NumPer)
       OR (NULLIF(PerAnt, '') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TbPeriodos P WHERE P.Num_Per = PerAnt)) THEN
        RAISE EXCEPTION 'Período inválido.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtextextended('cdp|' || vSglUni || '|' || NumPer, 0));
    DELETE FROM TbCDP D
     USING TbCursos C
     WHERE C.Cod_Cur = D.Cod_Cur AND C.Tip_Cur = 'R' AND FnIdiomaEscolhidoCDP(C.Cod_Idi, IdiIng, IdiEsp, IdiPor)
       AND D.Sgl_Uni = vSglUni AND D.Num_Per = NumPer;
    INSERT INTO TbCDP (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Qtd_Tur, Med_ARCAnt, Vlr_IntMen, Vlr_RecVir, Vlr_SalPro)
    SELECT vSglUni, NumPer, N.Cod_Cur, N.Num_Niv, N.Qtd_Tur, COALESCE(A.Med_ARC, 0), COALESCE(V.VlrInt, 0),
           round(N.Qtd_Tur * COALESCE(A.Med_ARC, 0) * COALESCE(V.VlrInt, 0), 2), N.Vlr_SalPro
      FROM (SELECT T.Cod_Cur, T.Num_Niv, count(*) AS Qtd_Tur, sum(T.Vlr_Exi) AS Vlr_SalPro
              FROM FnTurmasCDP(NumPer) T
             WHERE FnIdiomaEscolhidoCDP(T.Cod_Idi, IdiIng, IdiEsp, IdiPor)
             GROUP BY T.Cod_Cur, T.Num_Niv) N
      LEFT JOIN FnMediaARCCDP(NULLIF(PerAnt, '')) A ON A.Cod_Cur = N.Cod_Cur AND A.Num_Niv = N.Num_Niv
      LEFT JOIN LATERAL FnPrecoParcela(NumPer, N.Cod_Cur, N.Num_Niv, NULL, NULL, NULL) V ON true;
    Erro := 0;
END
$$;

-- The trial teachers are chosen on the expense control only.
SELECT dbo.GuardaPorDireito('dbo.TbDespProfCurRegTen', 'MitCDP');
