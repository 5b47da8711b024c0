-- Extra lessons of activity classes: only the teacher confirms a lesson for payment, with his own password,
-- and a confirmed lesson stays as it is.

-- Confirms a stored lesson for payment when the scrambled password is the one of the teacher's program user.
-- Answers 0 confirmed, 1 the teacher is not a program user, 2 not an active one, 4 wrong password (the
-- failure is recorded), 5 confirmations of the teacher blocked after three failures within 15 minutes.
CREATE OR REPLACE FUNCTION dbo.SpConfirmaAulaExtra(p_num_per varchar, p_cod_cur smallint, p_num_niv smallint,
                                                    p_num_tur smallint, p_dat_aul date, p_cod_pro integer,
                                                    p_dsc_snh varchar)
RETURNS smallint
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_hash varchar;
    v_sit varchar;
BEGIN
    PERFORM ExigeDireito('MitCadTur', 'Usuário sem permissão para confirmar aulas extras.');
    IF NOT EXISTS (SELECT 1 FROM TbAulaExtra
                    WHERE Num_Per = p_num_per AND Cod_Cur = p_cod_cur AND Num_Niv = p_num_niv AND Num_Tur = p_num_tur
                      AND Dat_Aul = p_dat_aul AND Cod_Pro = p_cod_pro) THEN
        RAISE EXCEPTION 'Grave a aula antes de confirmá-la para pagamento.' USING ERRCODE = 'no_data_found';
    END IF;
    SELECT U.Dsc_Snh, U.Flg_Sit INTO v_hash, v_sit FROM TbUsuarios U WHERE U.Cod_Pro = p_cod_pro;
    IF NOT FOUND THEN
        RETURN 1;
    END IF;
    IF btrim(COALESCE(v_sit, '')) <> 'A' THEN
        RETURN 2;
    END IF;
    -- Serialises the attempts for one teacher, so that the limit holds on every workstation.
    PERFORM pg_advisory_xact_lock(hashtext('TbFalhaConfAula'), p_cod_pro);
    IF (SELECT count(*) FROM TbFalhaConfAula
         WHERE Cod_Pro = p_cod_pro AND Dat_Fal > LOCALTIMESTAMP(0) - interval '15 minutes') >= 3 THEN
        RETURN 5;
    END IF;
    IF v_hash IS NULL OR v_hash <> crypt(COALESCE(p_dsc_snh, ''), v_hash) THEN
        INSERT INTO TbFalhaConfAula (Cod_Pro, Nom_Usu) VALUES (p_cod_pro, session_user);
        RETURN 4;
    END IF;
    UPDATE TbAulaExtra SET Flg_Pgt = 'S'
     WHERE Num_Per = p_num_per AND Cod_Cur = p_cod_cur AND Num_Niv = p_num_niv AND Num_Tur = p_num_tur
       AND Dat_Aul = p_dat_aul AND Cod_Pro = p_cod_pro;
    RETURN 0;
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
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
DROP TRIGGER IF EXISTS TgAulaExtra ON dbo.TbAulaExtra;
CREATE TRIGGER TgAulaExtra BEFORE INSERT OR UPDATE OR DELETE ON dbo.TbAulaExtra
    FOR EACH ROW EXECUTE FUNCTION dbo.TgAulaExtra();
