-- Variable-pay bands: the bands of one branch, period and language never overlap, checked against the other
-- bands as stored (the row itself left out by the key it had) under a lock per branch, period and language,
-- so neither a stale screen nor two workstations at once can store an overlap. The grid's right guards writes.
CREATE OR REPLACE FUNCTION dbo.TgFxaRemVar()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vFimAnt integer;
    vIniPrx integer;
BEGIN
    PERFORM ExigeLeituraConfirmada();
    PERFORM pg_advisory_xact_lock(hashtext('TbFxaRemVar'),
                                  hashtext(NEW.Sgl_Uni || '/' || NEW.Num_Per || '/' || NEW.Cod_Idi));
    IF NEW.nIniFxa IS NULL THEN
        RAISE EXCEPTION 'Atenção! Início da faixa deve ser preenchido.' USING ERRCODE = 'check_violation';
    END IF;
    SELECT F.nFimFxa, N.nIniFxa INTO vFimAnt, vIniPrx
      FROM (SELECT 1) Um
      LEFT JOIN LATERAL (SELECT O.nFimFxa FROM TbFxaRemVar O
                          WHERE O.Sgl_Uni = NEW.Sgl_Uni AND O.Num_Per = NEW.Num_Per AND O.Cod_Idi = NEW.Cod_Idi
                            AND O.nIniFxa < NEW.nIniFxa
                            AND (TG_OP = 'INSERT' OR (O.Sgl_Uni, O.Num_Per, O.Cod_Idi, O.nIniFxa)
                                                     IS DISTINCT FROM (OLD.Sgl_Uni, OLD.Num_Per, OLD.Cod_Idi, OLD.nIniFxa))
                          ORDER BY O.nIniFxa DESC LIMIT 1) F ON true
      LEFT JOIN LATERAL (SELECT O.nIniFxa FROM TbFxaRemVar O
                          WHERE O.Sgl_Uni = NEW.Sgl_Uni AND O.Num_Per = NEW.Num_Per AND O.Cod_Idi = NEW.Cod_Idi
                            AND O.nIniFxa > NEW.nIniFxa
                            AND (TG_OP = 'INSERT' OR (O.Sgl_Uni, O.Num_Per, O.Cod_Idi, O.nIniFxa)
                                                     IS DISTINCT FROM (OLD.Sgl_Uni, OLD.Num_Per, OLD.Cod_Idi, OLD.nIniFxa))
                          ORDER BY O.nIniFxa LIMIT 1) N ON true;
    IF vFimAnt >= NEW.nIniFxa THEN
        RAISE EXCEPTION 'Início da faixa deve ser maior que fim da última faixa.' USING ERRCODE = 'check_violation';
    END IF;
    IF COALESCE(NEW.nFimFxa, 0) = 0 THEN
        RAISE EXCEPTION 'Atenção! Valor inválido para o fim da faixa.' USING ERRCODE = 'check_violation';
    END IF;
    IF NEW.nFimFxa <= NEW.nIniFxa THEN
        RAISE EXCEPTION 'Valor do fim da faixa deve ser maior que o valor do início da faixa.'
            USING ERRCODE = 'check_violation';
    END IF;
    IF NEW.nFimFxa >= vIniPrx THEN
        RAISE EXCEPTION 'Valor do fim da faixa deve ser menor que o valor do início da próxima faixa.'
            USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgFxaRemVar ON dbo.TbFxaRemVar;
CREATE TRIGGER TgFxaRemVar BEFORE INSERT OR UPDATE ON dbo.TbFxaRemVar
    FOR EACH ROW EXECUTE FUNCTION dbo.TgFxaRemVar();
DROP TRIGGER IF EXISTS TgDonoGuardaDireito ON dbo.tbfxaremvar;
CREATE TRIGGER TgDonoGuardaDireito BEFORE INSERT OR UPDATE OR DELETE ON dbo.tbfxaremvar
    FOR EACH STATEMENT WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE'))
    EXECUTE FUNCTION dbo.TgCadastroPorDireito('DbgFxaRemVar');

-- The enrolments by variable-pay band of the own branch in period pNumPer up to pDatBase, one row per counted
-- enrolment: the enrolments of regular courses (not special ones) of the languages in pIdioma ("T" for all
-- three, else their letters), not through the school history, of any status but "PM", with an enrolment date
-- on or before the base date; of new students, of ex-students (no enrolment of the language in pNumPerAnt;
-- none given makes every student one) and, in a first term with pPer1 'S', of old students too. Each is ranked
-- (Seq) among its language's counted enrolments by the moment instalment 1 was paid (else the enrolment date),
-- then the student, and takes the band of its language holding that rank; one in no band is left out. The
-- employee is who settled instalment 1, else who filed the full scholarship proof; the weight is 0.5 for a
-- transfer or a student with a previous branch, else 1.
DROP FUNCTION IF EXISTS dbo.SpMatFxaRemVar(varchar, varchar, varchar, date, varchar);
CREATE FUNCTION dbo.SpMatFxaRemVar(pIdioma varchar, pNumPer varchar, pNumPerAnt varchar, pDatBase date,
                                   pPer1 varchar)
RETURNS TABLE (Cod_Usu integer, Cod_Idi char(1), Seq bigint, Faixa bigint, QtdMult numeric, Vlr_Rem numeric)
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vSglUni varchar := FnFilialPropria();
    vTodos boolean := pPer1 = 'S' AND split_part(pNumPer, '/', 2) = '1';
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitMatFxaRem'], 'Usuário sem permissão para este controle.');
    RETURN QUERY
    WITH Mat AS (
        SELECT M.Cod_Alu, M.Cod_Cur, C.Cod_Idi, btrim(M.Flg_Mat) AS Flg_Mat, NULLIF(btrim(M.Sgl_UniAnt), '') AS Sgl_UniAnt,
               D.Dat_Mat, F.Cod_Usu AS Usu_Pgt, F.Dat_HorPgt, B.Cod_Usu AS Usu_Bol
          FROM TbMatricula M
          JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur AND C.Tip_Cur = 'R'
          JOIN FnDatasMatricula(pNumPer) D
            ON D.Cod_Alu = M.Cod_Alu AND D.Cod_Cur = M.Cod_Cur AND D.Num_Niv = M.Num_Niv AND D.Num_Tur = M.Num_Tur
          LEFT JOIN LATERAL (SELECT X.Cod_Usu, X.Dat_HorPgt FROM TbFF X
                              WHERE X.Num_Per = M.Num_Per AND X.Cod_Alu = M.Cod_Alu AND X.Cod_Cur = M.Cod_Cur
                                AND X.Num_Niv = M.Num_Niv AND X.Num_Tur = M.Num_Tur AND X.Num_Par = 1
                                AND X.Dat_Pgt IS NOT NULL
                              ORDER BY X.Dat_HorPgt NULLS LAST, X.Dat_Pgt LIMIT 1) F ON true
          LEFT JOIN LATERAL (SELECT Y.Cod_Usu FROM TbFCB Y
                              WHERE Y.Num_Per = M.Num_Per AND Y.Cod_Alu = M.Cod_Alu AND Y.Cod_Cur = M.Cod_Cur
                                AND Y.Num_Niv = M.Num_Niv AND Y.Num_Tur = M.Num_Tur AND Y.Per_FCB = 100
                              ORDER BY Y.Dat_FCB, Y.Dat_Cri LIMIT 1) B ON true
         WHERE M.Num_Per = pNumPer AND M.Sgl_Uni = vSglUni AND COALESCE(M.Via_HE, 'N') = 'N'
           AND btrim(M.Flg_Mat) <> 'PM'
           AND D.Dat_Mat <= pDatBase
           AND (pIdioma = 'T' OR strpos(pIdioma, C.Cod_Idi) > 0)
           AND NOT EXISTS (SELECT 1 FROM TbCurEsp E WHERE E.Cod_Cur = M.Cod_Cur)
           AND (vTodos
                OR NOT EXISTS (SELECT 1 FROM TbMatricula A JOIN TbCursos CA ON CA.Cod_Cur = A.Cod_Cur
                                WHERE A.Cod_Alu = M.Cod_Alu AND A.Num_Per < M.Num_Per AND CA.Cod_Idi = C.Cod_Idi)
                OR NOT EXISTS (SELECT 1 FROM TbMatricula A JOIN TbCursos CA ON CA.Cod_Cur = A.Cod_Cur
                                WHERE A.Cod_Alu = M.Cod_Alu AND A.Num_Per = NULLIF(pNumPerAnt, '')
                                  AND CA.Cod_Idi = C.Cod_Idi))),
    Ord AS (
        SELECT Mat.*, row_number() OVER (PARTITION BY Mat.Cod_Idi
                                         ORDER BY COALESCE(Mat.Dat_HorPgt, Mat.Dat_Mat::timestamp), Mat.Cod_Alu,
                                                  Mat.Cod_Cur) AS Seq
          FROM Mat),
    Fxa AS (
        SELECT R.Cod_Idi, R.nIniFxa, R.nFimFxa, R.nVlrRem,
               row_number() OVER (PARTITION BY R.Cod_Idi ORDER BY R.nIniFxa) AS Faixa
          FROM TbFxaRemVar R
         WHERE R.Sgl_Uni = vSglUni AND R.Num_Per = pNumPer)
    SELECT COALESCE(Ord.Usu_Pgt, Ord.Usu_Bol), Ord.Cod_Idi, Ord.Seq, Fxa.Faixa,
           CASE WHEN Ord.Flg_Mat = 'TR' OR Ord.Sgl_UniAnt IS NOT NULL THEN 0.5 ELSE 1 END::numeric,
           Fxa.nVlrRem
      FROM Ord
      JOIN Fxa ON Fxa.Cod_Idi = Ord.Cod_Idi AND Ord.Seq BETWEEN Fxa.nIniFxa AND Fxa.nFimFxa
     ORDER BY Ord.Cod_Idi, Ord.Seq;
END
$$;
