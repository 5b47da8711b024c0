-- Exam control sheet: the payment condition of an exam and the class's full conditions; oral-exam minutes.

-- Whether the enrolment meets the payment condition of the exam ("MPE" or "FE"): the exam-payment register gives,
-- for the period, exam, the enrolment's due-date set ("PA" when empty) and plan, the instalment n; every
-- instalment of the enrolment up to n is written off (an exemption included) or owes nothing (100 % discount).
-- No register row or no plan: false.
CREATE OR REPLACE FUNCTION dbo.FnCoPrvPgt(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                          pCodAlu integer, pTip varchar)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT coalesce((
        SELECT NOT EXISTS (SELECT 1 FROM TbFF F
                            WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv
                              AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu AND F.Num_Par <= C.Num_Par
                              AND F.Cod_Bxa IS NULL AND coalesce(F.Per_Des, 0) < 100)
          FROM TbMatricula M
          JOIN TbCoPrvPgt C ON C.Num_Per = M.Num_Per AND C.Tip_Prv = pTip AND C.Pla_Pgto = M.Pla_Pgto
                           AND C.Flg_DatVen = coalesce(nullif(btrim(M.Flg_DatVen), ''), 'PA')
         WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
           AND M.Cod_Alu = pCodAlu), false)
$$;

DROP FUNCTION IF EXISTS dbo.SpVerificaCoPrvPgt(varchar, integer, integer, integer, integer, varchar);
CREATE FUNCTION dbo.SpVerificaCoPrvPgt(Num_Per varchar, Cod_Cur integer, Num_Niv integer, Num_Tur integer,
                                       Cod_Alu integer, Tip varchar, OUT CoPrvPgt boolean)
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    CoPrvPgt := FnCoPrvPgt(Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip);
END
$$;

-- The full conditions of a class's own-branch "MP"/"MD" enrolments: one other than "A" becomes "S" when the
-- exercises are "S" or "A" and the payment condition holds; nothing else changes.
DROP FUNCTION IF EXISTS dbo.SpUpdCondMatric(varchar, integer, integer, integer);
CREATE FUNCTION dbo.SpUpdCondMatric(Num_Per varchar, Cod_Cur integer, Num_Niv integer, Num_Tur integer)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vLinhas integer;
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitOpeFCE'], 'Usuário sem permissão para esta operação.');
    WITH Novas AS (
        SELECT M.Cod_Alu,
               CASE WHEN coalesce(M.Flg_PlnMP, '') NOT IN ('A', 'S') AND M.Flg_ExeMP IN ('S', 'A')
                         AND FnCoPrvPgt(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, 'MPE')
                    THEN 'S' ELSE M.Flg_PlnMP END AS PlnMP,
               CASE WHEN coalesce(M.Flg_PlnF, '') NOT IN ('A', 'S') AND M.Flg_ExeF IN ('S', 'A')
                         AND FnCoPrvPgt(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, 'FE')
                    THEN 'S' ELSE M.Flg_PlnF END AS PlnF
          FROM TbMatricula M
         WHERE M.Num_Per = SpUpdCondMatric.Num_Per AND M.Cod_Cur = SpUpdCondMatric.Cod_Cur
           AND M.Num_Niv = SpUpdCondMatric.Num_Niv AND M.Num_Tur = SpUpdCondMatric.Num_Tur
           AND M.Sgl_Uni = FnFilialPropria() AND M.Via_HE = 'N' AND M.Flg_Mat IN ('MP', 'MD'))
    UPDATE TbMatricula M SET Flg_PlnMP = N.PlnMP, Flg_PlnF = N.PlnF
      FROM Novas N
     WHERE M.Num_Per = SpUpdCondMatric.Num_Per AND M.Cod_Cur = SpUpdCondMatric.Cod_Cur
       AND M.Num_Niv = SpUpdCondMatric.Num_Niv AND M.Num_Tur = SpUpdCondMatric.Num_Tur AND M.Cod_Alu = N.Cod_Alu
       AND (M.Flg_PlnMP IS DISTINCT FROM N.PlnMP OR M.Flg_PlnF IS DISTINCT FROM N.PlnF);
    GET DIAGNOSTICS vLinhas = ROW_COUNT;
    RETURN vLinhas;
END
$$;

-- Oral-exam minutes: removed with their rows, created with the examiner, and each student's marks.
DROP FUNCTION IF EXISTS dbo.SpDelPrvOral(varchar, integer, integer, integer, varchar, date);
CREATE FUNCTION dbo.SpDelPrvOral(NumPer varchar, CodCur integer, NumNiv integer, NumTur integer, FlgTipPrv varchar,
                                 DatPrv date)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitOpeEmiAtaPrvOra'], 'Usuário sem permissão para esta operação.');
    DELETE FROM TbNotPegPO WHERE Num_Per = NumPer AND Cod_Cur = CodCur AND Num_Niv = NumNiv AND Num_Tur = NumTur
                             AND Flg_TipPrv = FlgTipPrv AND Dat_Prv = DatPrv;
    DELETE FROM TbAtaPrvOral WHERE Num_Per = NumPer AND Cod_Cur = CodCur AND Num_Niv = NumNiv AND Num_Tur = NumTur
                               AND Flg_TipPrv = FlgTipPrv AND Dat_Prv = DatPrv;
    DELETE FROM TbPrvOral WHERE Num_Per = NumPer AND Cod_Cur = CodCur AND Num_Niv = NumNiv AND Num_Tur = NumTur
                            AND Flg_TipPrv = FlgTipPrv AND Dat_Prv = DatPrv;
END
$$;

DROP FUNCTION IF EXISTS dbo.SpInsPrvOral(varchar, integer, integer, integer, varchar, date, varchar);
CREATE FUNCTION dbo.SpInsPrvOral(NumPer varchar, CodCur integer, NumNiv integer, NumTur integer, FlgTipPrv varchar,
                                 DatPrv date, NomExa varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitOpeEmiAtaPrvOra'], 'Usuário sem permissão para esta operação.');
    INSERT INTO TbPrvOral (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_TipPrv, Dat_Prv, Nom_Exa)
    VALUES (NumPer, CodCur, NumNiv, NumTur, FlgTipPrv, DatPrv, nullif(btrim(NomExa), ''));
END
$$;

-- One student's row; the question marks in order, a null for an empty cell (no row is kept for it).
DROP FUNCTION IF EXISTS dbo.SpInsAtaPrvOral(varchar, integer, integer, integer, integer, varchar, date, varchar,
                                            double precision, double precision, double precision[]);
CREATE FUNCTION dbo.SpInsAtaPrvOral(NumPer varchar, CodCur integer, NumNiv integer, NumTur integer, CodAlu integer,
                                    FlgTipPrv varchar, DatPrv date, NomExa varchar, NotLei double precision,
                                    NotMed double precision, NotPeg double precision[])
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitOpeEmiAtaPrvOra'], 'Usuário sem permissão para esta operação.');
    INSERT INTO TbAtaPrvOral (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_TipPrv, Dat_Prv, Cod_Alu, Not_Lei, Not_Med)
    VALUES (NumPer, CodCur, NumNiv, NumTur, FlgTipPrv, DatPrv, CodAlu, NotLei, NotMed);
    INSERT INTO TbNotPegPO (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_TipPrv, Dat_Prv, Cod_Alu, Num_Peg, Not_Peg)
    SELECT NumPer, CodCur, NumNiv, NumTur, FlgTipPrv, DatPrv, CodAlu, P.Num, P.Nota
      FROM unnest(NotPeg) WITH ORDINALITY AS P(Nota, Num)
     WHERE P.Nota IS NOT NULL;
END
$$;
