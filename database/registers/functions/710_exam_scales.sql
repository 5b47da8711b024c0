-- Exam dates of classes and the teachers' exam scales.

-- The first-call date of a class's exam: the class's own date (an exception for its period, exam and class
-- days), else the period's date for the exam and the class days; null when there is neither or no class.
CREATE OR REPLACE FUNCTION dbo.FnDatPrvTurma(p_num_per varchar, p_cod_cur smallint, p_num_niv smallint,
                                              p_num_tur smallint, p_tip_prv varchar)
RETURNS date
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT COALESCE(
        (SELECT E.Nov_DatPrv FROM TbExcDatPrv E
          WHERE E.Num_Per = T.Num_Per AND E.Cod_Cur = T.Cod_Cur AND E.Num_Niv = T.Num_Niv AND E.Num_Tur = T.Num_Tur
            AND E.Tip_Prv = p_tip_prv AND E.Flg_DiaAul = T.Flg_DiaAul),
        (SELECT D.Dat_Prv FROM TbDatPrv1C D
          WHERE D.Num_Per = T.Num_Per AND D.Tip_Prv = p_tip_prv AND D.Flg_DiaAul = T.Flg_DiaAul))
      FROM TbTurmas T
     WHERE T.Num_Per = p_num_per AND T.Cod_Cur = p_cod_cur AND T.Num_Niv = p_num_niv AND T.Num_Tur = p_num_tur
$$;

-- Whether a teacher is already busy in a scale when given a class: another class of his in the same period,
-- exam and scale kind whose exam falls on the same date and whose hours overlap the class's (touching
-- counts). A class without exam date or hours never clashes.
CREATE OR REPLACE FUNCTION dbo.FnChoqueEscala(p_num_per varchar, p_tip_prv varchar, p_tip_ecl varchar,
                                               p_cod_pro integer, p_cod_cur smallint, p_num_niv smallint,
                                               p_num_tur smallint)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT EXISTS (
        SELECT 1
          FROM TbTurmas NOVA
          JOIN TbEscalaProf E ON E.Num_Per = NOVA.Num_Per AND E.Tip_Prv = p_tip_prv AND E.Tip_Ecl = p_tip_ecl
                             AND E.Cod_Pro = p_cod_pro
          JOIN TbTurmas T ON T.Num_Per = E.Num_Per AND T.Cod_Cur = E.Cod_Cur AND T.Num_Niv = E.Num_Niv
                         AND T.Num_Tur = E.Num_Tur
         WHERE NOVA.Num_Per = p_num_per AND NOVA.Cod_Cur = p_cod_cur AND NOVA.Num_Niv = p_num_niv
           AND NOVA.Num_Tur = p_num_tur
           AND NOT (T.Cod_Cur = NOVA.Cod_Cur AND T.Num_Niv = NOVA.Num_Niv AND T.Num_Tur = NOVA.Num_Tur)
           AND FnDatPrvTurma(T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, p_tip_prv)
               = FnDatPrvTurma(NOVA.Num_Per, NOVA.Cod_Cur, NOVA.Num_Niv, NOVA.Num_Tur, p_tip_prv)
           AND T.Hor_Ini <= NOVA.Hor_Fim AND T.Hor_Fim >= NOVA.Hor_Ini)
$$;

-- An exception belongs to the exam date of its class days: it is accepted only for a class of its period
-- that meets on those days, since readers look it up by them.
CREATE OR REPLACE FUNCTION dbo.TgExcDatPrv()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM TbTurmas T
                    WHERE T.Num_Per = NEW.Num_Per AND T.Cod_Cur = NEW.Cod_Cur AND T.Num_Niv = NEW.Num_Niv
                      AND T.Num_Tur = NEW.Num_Tur AND T.Flg_DiaAul = NEW.Flg_DiaAul) THEN
        RAISE EXCEPTION 'A turma não tem aulas nos dias desta data de prova.' USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgExcDatPrv ON dbo.TbExcDatPrv;
CREATE TRIGGER TgExcDatPrv BEFORE INSERT OR UPDATE ON dbo.TbExcDatPrv FOR EACH ROW EXECUTE FUNCTION dbo.TgExcDatPrv();
