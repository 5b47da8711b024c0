-- Debits and credits of a student's level in a period, the balance they accumulate (TbSaldoDebCre, as a
-- percentage of the level's integral value) and instalment exemptions (TbIsePar). Balances and exemptions
-- write TbFF's settlement column and TbSaldoDebCre, which program users may not write themselves: the
-- trigger functions run with their owner's rights, on a fixed search_path, and check the caller.

-- The program user connected, or null for the administrator's own connections (builds, upgrades, tests).
-- PL/pgSQL keeps its plans for the session: a SQL function with its own search_path is planned again at every
-- call, ten times the cost, and the writers of money call it for every row.
CREATE OR REPLACE FUNCTION dbo.UsuarioConectado()
RETURNS integer
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF NOT EhLoginDoSistema(session_user::varchar) THEN
        RETURN NULL;
    END IF;
    RETURN (SELECT U.Cod_Usu FROM TbUsuarios U WHERE U.Nom_Usu = session_user::varchar COLLATE "default");
END
$$;

-- An entry: the entry's moment and user, the balance, and the exemptions a credit pays.
CREATE OR REPLACE FUNCTION dbo.TgInsDebCrePer()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_usuario integer;
    v_mat record;
    v_vlr_par numeric;
    v_vlr_int numeric;
    v_erro integer;
    v_saldo numeric;
    v_per numeric;
    v_par record;
    v_devido numeric;
    v_abertas integer;
BEGIN
    PERFORM ExigeLeituraConfirmada();
    PERFORM ExigeValoresFinitos('Valor inválido !', NEW.Vlr_DebCre);
    IF EhLoginDoSistema(session_user::varchar) THEN
        v_usuario := UsuarioConectado();
        NEW.Cod_Usu := v_usuario;
    END IF;
    IF NEW.Vlr_DebCre IS NULL OR NEW.Vlr_DebCre <= 0 OR NEW.Flg_DebCre IS NULL OR NEW.Flg_DebCre NOT IN ('D', 'C') THEN
        RAISE EXCEPTION 'Valor inválido !' USING ERRCODE = 'check_violation';
    END IF;

    -- The enrolment row is locked first: entries on one level follow one another, each seeing the balance
    -- the previous one left.
    SELECT * INTO v_mat
      FROM TbMatricula
     WHERE Num_Per = NEW.Num_Per AND Cod_Alu = NEW.Cod_Alu AND Cod_Cur = NEW.Cod_Cur AND Num_Niv = NEW.Num_Niv
     ORDER BY (Flg_FF = 'A') DESC, Num_Tur
     LIMIT 1
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Erro no cadastramento: matricula deste aluno nao encontrada.' USING ERRCODE = 'foreign_key_violation';
    END IF;

    NEW.Dat_DebCre := date_trunc('second', clock_timestamp())::timestamp(0);
    WHILE EXISTS (SELECT 1 FROM TbDebCrePer
                   WHERE Num_Per = NEW.Num_Per AND Cod_Alu = NEW.Cod_Alu AND Cod_Cur = NEW.Cod_Cur
                     AND Num_Niv = NEW.Num_Niv AND Dat_DebCre = NEW.Dat_DebCre) LOOP
        NEW.Dat_DebCre := NEW.Dat_DebCre + interval '1 second';
    END LOOP;

    SELECT p.VlrPar, p.VlrInt, p.Erro INTO v_vlr_par, v_vlr_int, v_erro
      FROM SpCalculaParcela(v_mat.Num_Per, v_mat.Cod_Cur, v_mat.Num_Niv, v_mat.Num_Tur, v_mat.Cod_Alu,
                            v_mat.Pla_Pgto, NULL) p;
    IF v_erro <> 0 OR COALESCE(v_vlr_int, 0) <= 0 THEN
        RAISE EXCEPTION 'Nível sem valor integral no período; lançamento não efetuado.' USING ERRCODE = 'P0001';
    END IF;

    -- The balance in cents, credits positive.
    SELECT round(v_vlr_int * Per_DebCreAcu / 100, 2) * CASE Flg_DebCre WHEN 'D' THEN -1 ELSE 1 END INTO v_saldo
      FROM TbSaldoDebCre
     WHERE Num_Per = NEW.Num_Per AND Cod_Alu = NEW.Cod_Alu AND Cod_Cur = NEW.Cod_Cur AND Num_Niv = NEW.Num_Niv
       FOR UPDATE;
    v_saldo := COALESCE(v_saldo, 0) + NEW.Vlr_DebCre * CASE NEW.Flg_DebCre WHEN 'D' THEN -1 ELSE 1 END;

    -- A credit pays the lowest open instalments it covers, fine included, one after the other.
    SELECT count(*) INTO v_abertas
      FROM TbFF f
      JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Alu = f.Cod_Alu AND m.Cod_Cur = f.Cod_Cur
                        AND m.Num_Niv = f.Num_Niv AND m.Num_Tur = f.Num_Tur AND m.Flg_FF = 'A'
     WHERE f.Num_Per = NEW.Num_Per AND f.Cod_Alu = NEW.Cod_Alu AND f.Cod_Cur = NEW.Cod_Cur AND f.Num_Niv = NEW.Num_Niv
       AND f.Cod_Bxa IS NULL;
    WHILE v_saldo > 0 AND v_abertas > 0 LOOP
        SELECT f.* INTO v_par
          FROM TbFF f
          JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Alu = f.Cod_Alu AND m.Cod_Cur = f.Cod_Cur
                            AND m.Num_Niv = f.Num_Niv AND m.Num_Tur = f.Num_Tur AND m.Flg_FF = 'A'
         WHERE f.Num_Per = NEW.Num_Per AND f.Cod_Alu = NEW.Cod_Alu AND f.Cod_Cur = NEW.Cod_Cur
           AND f.Num_Niv = NEW.Num_Niv AND f.Cod_Bxa IS NULL
         ORDER BY f.Num_Par
         LIMIT 1
           FOR UPDATE OF f;
        EXIT WHEN NOT FOUND;
        v_devido := round(v_vlr_par * (1 - COALESCE(v_par.Per_Des, 0) / 100), 2);
        IF v_par.Num_Par <> 1 AND COALESCE(v_par.Flg_Mul, 'S') <> 'N' THEN
            v_devido := v_devido + COALESCE((SELECT VlrMul FROM SpCalculaMulta(NEW.Num_Per, v_devido,
                                                 GREATEST(current_date - v_par.Dat_Ven::date, 0))), 0);
        END IF;
        EXIT WHEN v_saldo < v_devido;
        INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus, Dat_Ise, Cod_Usu)
        VALUES (v_par.Num_Per, v_par.Cod_Alu, v_par.Cod_Cur, v_par.Num_Niv, v_par.Num_Tur, v_par.Pla_Pgto,
                v_par.Num_Par, 'ZEV: ISENÇÃO POR CRÉDITO MAIOR OU IGUAL A PARCELA', current_date, NEW.Cod_Usu);
        v_saldo := v_saldo - v_devido;
        v_abertas := v_abertas - 1;
    END LOOP;

    v_per := round(abs(v_saldo) * 100 / v_vlr_int, 10);
    IF v_per = 0 THEN
        DELETE FROM TbSaldoDebCre
         WHERE Num_Per = NEW.Num_Per AND Cod_Alu = NEW.Cod_Alu AND Cod_Cur = NEW.Cod_Cur AND Num_Niv = NEW.Num_Niv;
    ELSE
        INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu)
        VALUES (NEW.Num_Per, NEW.Cod_Alu, NEW.Cod_Cur, NEW.Num_Niv, CASE WHEN v_saldo < 0 THEN 'D' ELSE 'C' END, v_per)
        ON CONFLICT (Num_Per, Cod_Alu, Cod_Cur, Num_Niv)
        DO UPDATE SET Flg_DebCre = EXCLUDED.Flg_DebCre, Per_DebCreAcu = EXCLUDED.Per_DebCreAcu;
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgInsDebCrePer ON dbo.TbDebCrePer;
CREATE TRIGGER TgInsDebCrePer BEFORE INSERT ON dbo.TbDebCrePer FOR EACH ROW EXECUTE FUNCTION dbo.TgInsDebCrePer();

-- A program user enters debits and credits with the register's right; the server's own functions (closing a
-- record, which converts what is due) write theirs as the owner and need none.
CREATE OR REPLACE FUNCTION dbo.FnSemDireitoDebCre(pVelho jsonb, pNovo jsonb)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT EhLoginDoSistema(session_user::varchar) AND NOT TemDireito('MitDebCrePer')
$$;
DROP TRIGGER IF EXISTS TgDonoGuarda ON dbo.TbDebCrePer;
CREATE TRIGGER TgDonoGuarda BEFORE INSERT ON dbo.TbDebCrePer FOR EACH ROW
    WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE'))
    EXECUTE FUNCTION dbo.TgSoFuncoesDoDono('Usuário sem direito de lançar débitos e créditos.', 'dbo.FnSemDireitoDebCre');

-- Entries are never changed: a correction is an entry in the other direction.
CREATE OR REPLACE FUNCTION dbo.TgUpdDelDebCrePer()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF EhLoginDoSistema(session_user::varchar) THEN
        RAISE EXCEPTION 'Lançamentos de débito/crédito não são alterados nem excluídos; lance o valor no sentido contrário.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN CASE TG_OP WHEN 'DELETE' THEN OLD ELSE NEW END;
END
$$;
DROP TRIGGER IF EXISTS TgUpdDelDebCrePer ON dbo.TbDebCrePer;
CREATE TRIGGER TgUpdDelDebCrePer BEFORE UPDATE OR DELETE ON dbo.TbDebCrePer
    FOR EACH ROW EXECUTE FUNCTION dbo.TgUpdDelDebCrePer();

-- An exemption writes its instalment off with the branch's exemption code; deleting it reopens the
-- instalment. An exemption a credit paid ("ZEV:") stays: a debit corrects it. Only the credit trigger writes
-- that justification (TgDonoGuarda below refuses it to everything a program user runs), so the text is the
-- credit's mark.
CREATE OR REPLACE FUNCTION dbo.TgIsePar()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_cod_bxa smallint;
    v_baixa smallint;
    v_por_credito boolean;
BEGIN
    PERFORM ExigeLeituraConfirmada();
    SELECT COALESCE(Cod_BxaIse, 2) INTO v_cod_bxa FROM TbParametros LIMIT 1;
    v_cod_bxa := COALESCE(v_cod_bxa, 2);
    IF TG_OP = 'DELETE' THEN
        IF OLD.Dsc_Jus LIKE 'ZEV:%' THEN
            RAISE EXCEPTION 'Isenção gerada por crédito; lance um débito para corrigir.' USING ERRCODE = 'P0001';
        END IF;
        IF EhLoginDoSistema(session_user::varchar) THEN
            PERFORM ExigeDireito('MitIseParPer', 'Usuário sem direito de isentar parcelas.');
        END IF;
        UPDATE TbFF SET Cod_Bxa = NULL
         WHERE Num_Per = OLD.Num_Per AND Cod_Alu = OLD.Cod_Alu AND Cod_Cur = OLD.Cod_Cur AND Num_Niv = OLD.Num_Niv
           AND Num_Tur = OLD.Num_Tur AND Pla_Pgto = OLD.Pla_Pgto AND Num_Par = OLD.Num_Par AND Cod_Bxa = v_cod_bxa;
        RETURN OLD;
    END IF;

    -- The entry's right covers the exemptions a credit pays.
    v_por_credito := NEW.Dsc_Jus LIKE 'ZEV:%';
    IF EhLoginDoSistema(session_user::varchar) AND NOT v_por_credito THEN
        PERFORM ExigeDireito('MitIseParPer', 'Usuário sem direito de isentar parcelas.');
        NEW.Cod_Usu := UsuarioConectado();
    END IF;
    IF TG_OP = 'UPDATE' THEN
        IF (NEW.Num_Per, NEW.Cod_Alu, NEW.Cod_Cur, NEW.Num_Niv, NEW.Num_Tur, NEW.Pla_Pgto, NEW.Num_Par)
           IS DISTINCT FROM (OLD.Num_Per, OLD.Cod_Alu, OLD.Cod_Cur, OLD.Num_Niv, OLD.Num_Tur, OLD.Pla_Pgto, OLD.Num_Par) THEN
            RAISE EXCEPTION 'Somente a justificativa e a data de uma isenção podem ser alteradas.' USING ERRCODE = 'P0001';
        END IF;
        RETURN NEW;
    END IF;

    SELECT Cod_Bxa INTO v_baixa
      FROM TbFF
     WHERE Num_Per = NEW.Num_Per AND Cod_Alu = NEW.Cod_Alu AND Cod_Cur = NEW.Cod_Cur AND Num_Niv = NEW.Num_Niv
       AND Num_Tur = NEW.Num_Tur AND Pla_Pgto = NEW.Pla_Pgto AND Num_Par = NEW.Num_Par
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Parcela não encontrada; não pode ser isenta.' USING ERRCODE = 'foreign_key_violation';
    END IF;
    IF v_baixa IS NOT NULL THEN
        RAISE EXCEPTION 'Parcela já baixada; não pode ser isenta.' USING ERRCODE = 'P0001';
    END IF;
    UPDATE TbFF SET Cod_Bxa = v_cod_bxa
     WHERE Num_Per = NEW.Num_Per AND Cod_Alu = NEW.Cod_Alu AND Cod_Cur = NEW.Cod_Cur AND Num_Niv = NEW.Num_Niv
       AND Num_Tur = NEW.Num_Tur AND Pla_Pgto = NEW.Pla_Pgto AND Num_Par = NEW.Num_Par;
    NEW.Dat_Ise := COALESCE(NEW.Dat_Ise, current_date);
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgIsePar ON dbo.TbIsePar;
CREATE TRIGGER TgIsePar BEFORE INSERT OR UPDATE OR DELETE ON dbo.TbIsePar FOR EACH ROW EXECUTE FUNCTION dbo.TgIsePar();

CREATE OR REPLACE FUNCTION dbo.FnIsencaoPorCredito(pVelho jsonb, pNovo jsonb)
RETURNS boolean
LANGUAGE sql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT coalesce(pVelho ->> 'dsc_jus' LIKE 'ZEV:%', false) OR coalesce(pNovo ->> 'dsc_jus' LIKE 'ZEV:%', false)
$$;
DROP TRIGGER IF EXISTS TgDonoGuarda ON dbo.TbIsePar;
CREATE TRIGGER TgDonoGuarda BEFORE INSERT OR UPDATE ON dbo.TbIsePar FOR EACH ROW
    WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE'))
    EXECUTE FUNCTION dbo.TgSoFuncoesDoDono('A justificativa "ZEV:" é reservada às isenções geradas por crédito.',
                                           'dbo.FnIsencaoPorCredito');

-- The balance is the triggers' alone.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbSaldoDebCre FROM "Usuarios";

-- A student's balances with their value in reais at today's prices: the integral value of the level in the
-- balance's period while the student has open instalments of it, else in the current period (the course
-- line's pseudo-period for its rows).
CREATE OR REPLACE FUNCTION dbo.FnSaldosDebCre(pCodAlu integer)
RETURNS TABLE (Num_Per varchar, Cod_Alu integer, Sgl_Niv varchar, Flg_DebCre char, Per_DebCreAcu numeric,
               Cod_Cur smallint, Num_Niv smallint, Vlr_Acu numeric)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT S.Num_Per, S.Cod_Alu, N.Sgl_Niv, S.Flg_DebCre, S.Per_DebCreAcu, S.Cod_Cur, S.Num_Niv,
       round(S.Per_DebCreAcu * COALESCE(p.VlrInt, 0) / 100, 2)
  FROM TbSaldoDebCre S
  JOIN TbNiveis N ON N.Cod_Cur = S.Cod_Cur AND N.Num_Niv = S.Num_Niv
  CROSS JOIN LATERAL (
      SELECT CASE WHEN EXISTS (SELECT 1 FROM TbFF F
                                WHERE F.Num_Per = S.Num_Per AND F.Cod_Alu = S.Cod_Alu AND F.Cod_Cur = S.Cod_Cur
                                  AND F.Num_Niv = S.Num_Niv AND F.Cod_Bxa IS NULL)
                  THEN S.Num_Per
                  WHEN S.Num_Per = (SELECT sNumPerLV FROM TbParametros LIMIT 1) THEN S.Num_Per
                  ELSE (SELECT Num_PerAtu FROM TbParametros LIMIT 1) END AS Per) q
  LEFT JOIN LATERAL FnPrecoParcela(q.Per, S.Cod_Cur, S.Num_Niv, NULL, S.Cod_Alu, 1) p ON true
 WHERE S.Cod_Alu = pCodAlu
 ORDER BY S.Num_Per, N.Ord_Seq
$$;
