-- Extra lessons of activity classes: only the teacher confirms a lesson for payment, with his own password,
-- and a confirmed lesson stays as it is.

DROP FUNCTION IF EXISTS dbo.SpConfirmaAulaExtra(varchar, smallint, smallint, smallint, date, integer, varchar);

-- A lesson is confirmed only once it is stored.
CREATE OR REPLACE FUNCTION dbo.ExigeAulaExtraGravada(p_num_per varchar, p_cod_cur smallint, p_num_niv smallint,
                                                      p_num_tur smallint, p_dat_aul date, p_cod_pro integer)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM TbAulaExtra
                    WHERE Num_Per = p_num_per AND Cod_Cur = p_cod_cur AND Num_Niv = p_num_niv AND Num_Tur = p_num_tur
                      AND Dat_Aul = p_dat_aul AND Cod_Pro = p_cod_pro) THEN
        RAISE EXCEPTION 'Grave a aula antes de confirmá-la para pagamento.' USING ERRCODE = 'no_data_found';
    END IF;
END
$$;

-- Starts the confirmation of a stored lesson, on the connection of the user who asks for it. The password is
-- never sent here: the program connects to the teacher's login with it, so the server checks it as at any
-- login and no statement carries it. Answers 1 when the teacher is not a program user, 2 when not an active
-- one, 5 when his confirmations are blocked (three failures within 15 minutes); otherwise 0 with the login
-- and the number of this attempt, which counts as a failure until SpConfirmaAulaExtra removes it.
CREATE OR REPLACE FUNCTION dbo.SpIniciaConfAulaExtra(p_num_per varchar, p_cod_cur smallint, p_num_niv smallint,
                                                      p_num_tur smallint, p_dat_aul date, p_cod_pro integer,
                                                      OUT Resultado smallint, OUT Nom_Login varchar,
                                                      OUT Num_Tentativa bigint)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_sit varchar;
BEGIN
    PERFORM ExigeDireito('MitCadTur', 'Usuário sem permissão para confirmar aulas extras.');
    PERFORM ExigeAulaExtraGravada(p_num_per, p_cod_cur, p_num_niv, p_num_tur, p_dat_aul, p_cod_pro);
    SELECT U.Nom_Usu, U.Flg_Sit INTO Nom_Login, v_sit FROM TbUsuarios U WHERE U.Cod_Pro = p_cod_pro;
    IF NOT FOUND THEN
        Resultado := 1;
        RETURN;
    END IF;
    IF btrim(COALESCE(v_sit, '')) <> 'A' THEN
        Resultado := 2;
        Nom_Login := NULL;
        RETURN;
    END IF;
    -- Serialises the attempts for one teacher, so that the limit holds on every workstation.
    PERFORM pg_advisory_xact_lock(hashtext('TbFalhaConfAula'), p_cod_pro);
    IF (SELECT count(*) FROM TbFalhaConfAula
         WHERE Cod_Pro = p_cod_pro AND Dat_Fal > LOCALTIMESTAMP(0) - interval '15 minutes') >= 3 THEN
        Resultado := 5;
        Nom_Login := NULL;
        RETURN;
    END IF;
    INSERT INTO TbFalhaConfAula (Cod_Pro, Nom_Usu) VALUES (p_cod_pro, session_user) RETURNING Num_Ten INTO Num_Tentativa;
    Resultado := 0;
END
$$;

-- Confirms a stored lesson for payment in a session of the lesson's teacher, which the server opened only for
-- his password, and withdraws the attempt started for it, which then no longer counts as a failure.
CREATE OR REPLACE FUNCTION dbo.SpConfirmaAulaExtra(p_num_per varchar, p_cod_cur smallint, p_num_niv smallint,
                                                    p_num_tur smallint, p_dat_aul date, p_cod_pro integer,
                                                    p_num_ten bigint)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF NOT EXISTS (SELECT 1 FROM TbUsuarios
                    WHERE Cod_Pro = p_cod_pro AND Nom_Usu = session_user::varchar COLLATE "default"
                      AND btrim(COALESCE(Flg_Sit, '')) = 'A') THEN
        RAISE EXCEPTION 'Somente o professor confirma a aula extra para pagamento, com a sua senha.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM ExigeAulaExtraGravada(p_num_per, p_cod_cur, p_num_niv, p_num_tur, p_dat_aul, p_cod_pro);
    DELETE FROM TbFalhaConfAula WHERE Num_Ten = p_num_ten AND Cod_Pro = p_cod_pro;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'A confirmação desta aula extra não foi iniciada.' USING ERRCODE = 'no_data_found';
    END IF;
    UPDATE TbAulaExtra SET Flg_Pgt = 'S'
     WHERE Num_Per = p_num_per AND Cod_Cur = p_cod_cur AND Num_Niv = p_num_niv AND Num_Tur = p_num_tur
       AND Dat_Aul = p_dat_aul AND Cod_Pro = p_cod_pro;
END
$$;

-- A user never writes a confirmation himself, nor changes or deletes a confirmed lesson (so its class stays).
-- The confirmation function runs as the tables' owner, which the rule lets through.
CREATE OR REPLACE FUNCTION dbo.TgAulaExtra()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_dono boolean := current_user = (SELECT R.rolname FROM pg_class C JOIN pg_roles R ON R.oid = C.relowner
                                       WHERE C.oid = 'dbo.tbaulaextra'::regclass);
BEGIN
    IF v_dono THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    IF TG_OP IN ('UPDATE', 'DELETE') AND OLD.Flg_Pgt = 'S' THEN
        RAISE EXCEPTION 'Aula extra já confirmada para pagamento não pode ser alterada nem excluída.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') AND NEW.Flg_Pgt = 'S' THEN
        RAISE EXCEPTION 'Somente o professor confirma a aula extra para pagamento, com a sua senha.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    -- A lesson the class can have had, as every writer of the diary asks.
    IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.Dat_Aul IS DISTINCT FROM OLD.Dat_Aul) THEN
        PERFORM ExigeDiaDoPeriodoDaTurma(NEW.Num_Per, NEW.Cod_Cur, NEW.Num_Niv, NEW.Num_Tur, NEW.Dat_Aul);
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
DROP TRIGGER IF EXISTS TgAulaExtra ON dbo.TbAulaExtra;
CREATE TRIGGER TgAulaExtra BEFORE INSERT OR UPDATE OR DELETE ON dbo.TbAulaExtra
    FOR EACH ROW EXECUTE FUNCTION dbo.TgAulaExtra();
