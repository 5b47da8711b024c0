-- Teacher-expense control of the regular courses (CDP): what each class's teacher costs, the trial teachers'
-- cost and the figures per level in TbCDP.

-- Whether a course of language pCodIdi is among the chosen ones: none chosen means every language.
CREATE OR REPLACE FUNCTION dbo.FnIdiomaEscolhidoCDP(pCodIdi char, pIdiIng varchar, pIdiEsp varchar, pIdiPor varchar)
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
    SELECT (pIdiIng IS NULL AND pIdiEsp IS NULL AND pIdiPor IS NULL) OR pCodIdi IN (pIdiIng, pIdiEsp, pIdiPor)
$$;

-- A teacher's current pay letter: the letter of his latest promotion; none without one.
CREATE OR REPLACE FUNCTION dbo.FnLetraProfessor(pCodPro integer)
RETURNS varchar
LANGUAGE sql STABLE
AS $$
    SELECT L.Let FROM dbo.TbPromoProf L WHERE L.Cod_Pro = pCodPro ORDER BY L.Dat_Prm DESC LIMIT 1
$$;

-- What teacher pCodPro costs in a class of level pCodCur/pNumNiv with pQtdAlu enrolments: the period value of
-- the expense band of his current letter (the letter of his latest promotion) holding that count, plus the
-- annuity: whole years completed from Dat_AdmAnu to the server's date × Per_AnuPro % of it, in cents. 0 with no
-- teacher or no band; no annuity without an admission date or a percentage.
CREATE OR REPLACE FUNCTION dbo.FnCustoProfessorCDP(pCodCur smallint, pNumNiv smallint, pQtdAlu bigint, pCodPro integer)
RETURNS numeric
LANGUAGE sql STABLE
AS $$
    SELECT COALESCE((
        SELECT D.Vlr_TotPer
               + round(D.Vlr_TotPer * COALESCE(GREATEST(extract(year FROM age(current_date, P.Dat_AdmAnu)), 0), 0)
                       * COALESCE((SELECT max(R.Per_AnuPro) FROM dbo.TbParametros R), 0) / 100, 2)
          FROM dbo.TbProfessor P
          JOIN dbo.TbDespProfCurReg D
            ON D.Cod_Cur = pCodCur AND D.Num_Niv = pNumNiv AND pQtdAlu BETWEEN D.Fxa_Ini AND D.Fxa_Fim
           AND D.Let = dbo.FnLetraProfessor(P.Cod_Pro)
         WHERE P.Cod_Pro = pCodPro), 0)
$$;

-- The classes of a period the control counts (regular courses, not cancelled) with their enrolment count (every
-- row of the class), their own teacher and cost, and their trial teacher and cost (none and 0 without a trial
-- row). The one source of the existing cost SpGravaCDP stores and of the trial cost the grid shows.
CREATE OR REPLACE FUNCTION dbo.FnTurmasCDP(pNumPer varchar)
RETURNS TABLE (Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint, Cod_Idi char(1), Qtd_Alu bigint,
               Cod_Pro integer, Vlr_Exi numeric, Cod_ProTen integer, Vlr_Ten numeric)
LANGUAGE sql STABLE
AS $$
    SELECT T.Cod_Cur, T.Num_Niv, T.Num_Tur, C.Cod_Idi, A.Qtd_Alu,
           T.Cod_Pro, dbo.FnCustoProfessorCDP(T.Cod_Cur, T.Num_Niv, A.Qtd_Alu, T.Cod_Pro),
           X.Cod_Pro, dbo.FnCustoProfessorCDP(T.Cod_Cur, T.Num_Niv, A.Qtd_Alu, X.Cod_Pro)
      FROM dbo.TbTurmas T
      JOIN dbo.TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur = 'R'
      LEFT JOIN dbo.TbDespProfCurRegTen X
             ON X.Num_Per = T.Num_Per AND X.Cod_Cur = T.Cod_Cur AND X.Num_Niv = T.Num_Niv AND X.Num_Tur = T.Num_Tur
      CROSS JOIN LATERAL (SELECT count(M.Cod_Alu) AS Qtd_Alu FROM dbo.TbMatricula M
                           WHERE M.Num_Per = T.Num_Per AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv
                             AND M.Num_Tur = T.Num_Tur) A
     WHERE T.Num_Per = pNumPer AND T.Dat_Can IS NULL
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
    PERFORM ExigeUsuarioAtivo();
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
      LEFT JOIN (SELECT E.Cod_Cur, E.Num_Niv, round(sum(E.Tot_ARC) / count(*), 4) AS Med_ARC
                   FROM FnTurmasEstatistica(NULLIF(PerAnt, '')) E
                  GROUP BY E.Cod_Cur, E.Num_Niv) A ON A.Cod_Cur = N.Cod_Cur AND A.Num_Niv = N.Num_Niv
      LEFT JOIN LATERAL FnPrecoParcela(NumPer, N.Cod_Cur, N.Num_Niv, NULL, NULL, NULL) V ON true;
    Erro := 0;
END
$$;
