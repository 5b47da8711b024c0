-- The ZIZOV reports: the branch's company-authorised enrolments with their marks, lessons and absences, and the
-- yearly balance of their revenue. Written here only, by users holding the reports' right.

CREATE OR REPLACE FUNCTION dbo.ExigeDireitoZIZOV()
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF EhLoginDoSistema(session_user::varchar) THEN
        PERFORM ExigeDireito('MitEmiZizov', 'Usuário sem permissão para os relatórios do ZIZOV.');
    END IF;
END
$$;

-- The branch's enrolments of the period under a company authorisation, with who pays (the latest authorisation's).
CREATE OR REPLACE FUNCTION dbo.FnMatriculasZIZOV(pNumPer varchar)
RETURNS TABLE (Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint, Cod_Alu integer, Flg_Pgt char(1))
LANGUAGE sql STABLE
AS $$
    SELECT DISTINCT ON (M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu) M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, Z.Flg_Pgt
      FROM dbo.TbZizovAM Z
      JOIN dbo.TbMatricula M ON M.Num_Per = Z.Num_Per AND M.Cod_Cur = Z.Cod_Cur AND M.Num_Niv = Z.Num_Niv
                        AND M.Cod_Alu = Z.Cod_Alu AND btrim(M.Sgl_Uni) = dbo.FnFilialPropria() AND M.Via_HE = 'N'
     WHERE Z.Num_Per = pNumPer AND btrim(Z.Sgl_Uni) = dbo.FnFilialPropria()
     ORDER BY M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, Z.Cod_AM DESC
$$;

-- Writes the period's report rows from the branch's authorisations: one row per authorised enrolment (its absence
-- count kept once written, since the screen may correct it), the lessons of their classes and the students'
-- absences replaced. Rows of enrolments no longer authorised go. One run per period at a time.
DROP FUNCTION IF EXISTS dbo.SpGeraRelZIZOV(varchar);
CREATE FUNCTION dbo.SpGeraRelZIZOV(NumPer varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vUni varchar := FnFilialPropria();
BEGIN
    PERFORM ExigeDireitoZIZOV();
    PERFORM pg_advisory_xact_lock(hashtext('SpGeraRelZIZOV'), hashtext(NumPer));
    DELETE FROM TbRelZIZOV R
     WHERE R.Sgl_Uni = vUni AND R.Num_Per = NumPer
       AND NOT EXISTS (SELECT 1 FROM FnMatriculasZIZOV(NumPer) T WHERE T.Cod_Cur = R.Cod_Cur AND T.Num_Niv = R.Num_Niv
                                                    AND T.Num_Tur = R.Num_Tur AND T.Cod_Alu = R.Cod_Alu);
    INSERT INTO TbRelZIZOV AS R (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Nom_Alu, Num_Fal, Not_MPE,
                                 Not_MPO, Not_FE, Not_FO, Not_MF, Flg_Apr, Dat_Mat, Flg_Pgt)
    SELECT vUni, NumPer, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Cod_Alu, A.Nom_Alu,
           (SELECT count(*) FROM TbFaltaAlu F
             WHERE F.Num_Per = NumPer AND F.Cod_Cur = T.Cod_Cur AND F.Num_Niv = T.Num_Niv
               AND F.Num_Tur = T.Num_Tur AND F.Cod_Alu = T.Cod_Alu),
           M.Not_MPE, M.Not_MPO, M.Not_FE, M.Not_FO, M.Not_MF, M.Flg_Apr,
           (SpObtemDataMat(NumPer, T.Cod_Alu, T.Cod_Cur, T.Num_Niv, T.Num_Tur))::date, T.Flg_Pgt
      FROM FnMatriculasZIZOV(NumPer) T
      JOIN TbMatricula M ON M.Num_Per = NumPer AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv
                        AND M.Num_Tur = T.Num_Tur AND M.Cod_Alu = T.Cod_Alu
      JOIN TbAlunos A ON A.Cod_Alu = T.Cod_Alu
    ON CONFLICT (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu) DO UPDATE
       SET Nom_Alu = EXCLUDED.Nom_Alu, Not_MPE = EXCLUDED.Not_MPE, Not_MPO = EXCLUDED.Not_MPO,
           Not_FE = EXCLUDED.Not_FE, Not_FO = EXCLUDED.Not_FO, Not_MF = EXCLUDED.Not_MF,
           Flg_Apr = EXCLUDED.Flg_Apr, Dat_Mat = EXCLUDED.Dat_Mat, Flg_Pgt = EXCLUDED.Flg_Pgt;

    DELETE FROM TbRelZIZOVAulasDadas WHERE Sgl_Uni = vUni AND Num_Per = NumPer;
    INSERT INTO TbRelZIZOVAulasDadas (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul)
    SELECT vUni, NumPer, D.Cod_Cur, D.Num_Niv, D.Num_Tur, D.Dat_Aul
      FROM TbAulasDadas D
     WHERE D.Num_Per = NumPer
       AND EXISTS (SELECT 1 FROM FnMatriculasZIZOV(NumPer) T
                    WHERE T.Cod_Cur = D.Cod_Cur AND T.Num_Niv = D.Num_Niv AND T.Num_Tur = D.Num_Tur);

    DELETE FROM TbRelZIZOVFaltaAlu WHERE Sgl_Uni = vUni AND Num_Per = NumPer;
    INSERT INTO TbRelZIZOVFaltaAlu (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Aul)
    SELECT vUni, NumPer, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Cod_Alu, F.Dat_Aul
      FROM TbFaltaAlu F
      JOIN FnMatriculasZIZOV(NumPer) T ON T.Cod_Cur = F.Cod_Cur AND T.Num_Niv = F.Num_Niv AND T.Num_Tur = F.Num_Tur
                        AND T.Cod_Alu = F.Cod_Alu
     WHERE F.Num_Per = NumPer;
END
$$;

-- Corrects a report row's absence count: -1 leaves it without a count, -2 (the dialog cancelled) changes nothing.
DROP FUNCTION IF EXISTS dbo.SpAltFaltasZIZOV(varchar, integer, integer, integer, integer, integer);
CREATE FUNCTION dbo.SpAltFaltasZIZOV(NumPer varchar, CodCur integer, NumNiv integer, NumTur integer,
                                     CodAlu integer, NumFal integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeDireitoZIZOV();
    IF NumFal = -2 THEN
        RETURN;
    END IF;
    IF NumFal < -2 OR NumFal > 32767 THEN
        RAISE EXCEPTION 'Número de faltas inválido.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    UPDATE TbRelZIZOV R SET Num_Fal = NULLIF(NumFal, -1)
     WHERE R.Sgl_Uni = FnFilialPropria() AND R.Num_Per = NumPer AND R.Cod_Cur = CodCur AND R.Num_Niv = NumNiv
       AND R.Num_Tur = NumTur AND R.Cod_Alu = CodAlu;
END
$$;

-- The yearly balance: the branch's rows of the year's three periods replaced by the sums paid at the desk for
-- the company-authorised enrolments, per period and language; a language without revenue has no row. A year
-- outside 1001..9999 does nothing.
DROP FUNCTION IF EXISTS dbo.SpGeraRelZIZOVBal(integer);
CREATE FUNCTION dbo.SpGeraRelZIZOVBal(Ano integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vUni varchar := FnFilialPropria();
    vPeriodos varchar[];
BEGIN
    PERFORM ExigeDireitoZIZOV();
    IF Ano IS NULL OR Ano NOT BETWEEN 1001 AND 9999 THEN
        RETURN;
    END IF;
    vPeriodos := ARRAY[Ano || '/1', Ano || '/2', Ano || '/3'];
    PERFORM pg_advisory_xact_lock(hashtext('SpGeraRelZIZOVBal'), Ano);
    DELETE FROM TbRelZIZOVBalanco WHERE Sgl_Uni = vUni AND Num_Per = ANY (vPeriodos);
    INSERT INTO TbRelZIZOVBalanco (Sgl_Uni, Num_Per, Cod_Idi, Vlr_Tot, Dat_UltAtz)
    SELECT vUni, F.Num_Per, C.Cod_Idi, sum(F.Vlr_Pgt), localtimestamp(0)
      FROM TbFF F
      JOIN TbCursos C ON C.Cod_Cur = F.Cod_Cur
     WHERE F.Num_Per = ANY (vPeriodos) AND F.Cod_Bxa = 1
       AND EXISTS (SELECT 1 FROM TbMatricula M
                     JOIN TbZizovAM Z ON Z.Num_Per = M.Num_Per AND Z.Cod_Cur = M.Cod_Cur AND Z.Num_Niv = M.Num_Niv
                                     AND Z.Cod_Alu = M.Cod_Alu AND btrim(Z.Sgl_Uni) = vUni
                    WHERE M.Num_Per = F.Num_Per AND M.Cod_Cur = F.Cod_Cur AND M.Num_Niv = F.Num_Niv
                      AND M.Num_Tur = F.Num_Tur AND M.Cod_Alu = F.Cod_Alu AND btrim(M.Sgl_Uni) = vUni
                      AND M.Via_HE = 'N')
     GROUP BY F.Num_Per, C.Cod_Idi
    HAVING sum(F.Vlr_Pgt) > 0;
END
$$;
