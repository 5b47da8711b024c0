-- Whether a password matches a stored hash: the SCRAM-SHA-256 verifier that the programs compute for a login
-- (the same the server keeps for the role), or the bcrypt hash of rows written by earlier builds. The
-- password is taken as its bytes, as the client library takes a password of printable ASCII characters.
-- Internal: only the owner's SECURITY DEFINER functions call it, never a program user, so it is no oracle.
CREATE OR REPLACE FUNCTION dbo.ConfereHashSenha(p_senha text, p_hash text)
RETURNS boolean
LANGUAGE plpgsql IMMUTABLE STRICT
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_partes text[];
    v_senha bytea := convert_to(p_senha, 'UTF8');
    v_u bytea;
    v_soma bigint[] := ARRAY[0, 0, 0, 0];
    v_salgada text := '';
BEGIN
    IF p_hash NOT LIKE 'SCRAM-SHA-256$%' THEN
        RETURN p_hash = crypt(p_senha, p_hash);
    END IF;
    v_partes := regexp_match(p_hash, '^SCRAM-SHA-256\$([0-9]+):([A-Za-z0-9+/=]+)\$([A-Za-z0-9+/=]+):([A-Za-z0-9+/=]+)$');
    IF v_partes IS NULL THEN
        RETURN false;
    END IF;
    -- PBKDF2-HMAC-SHA-256: the salted password is the XOR of the iterated HMACs, summed in four 64-bit words.
    v_u := hmac(decode(v_partes[2], 'base64') || '\x00000001'::bytea, v_senha, 'sha256');
    FOR i IN 1..v_partes[1]::integer LOOP
        IF i > 1 THEN
            v_u := hmac(v_u, v_senha, 'sha256');
        END IF;
        FOR w IN 0..3 LOOP
            v_soma[w + 1] := v_soma[w + 1] # ('x' || encode(substring(v_u FROM w * 8 + 1 FOR 8), 'hex'))::bit(64)::bigint;
        END LOOP;
    END LOOP;
    FOR w IN 1..4 LOOP
        v_salgada := v_salgada || lpad(to_hex(v_soma[w]), 16, '0');
    END LOOP;
    RETURN digest(hmac('Client Key'::bytea, decode(v_salgada, 'hex'), 'sha256'), 'sha256') = decode(v_partes[3], 'base64');
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.ConfereHashSenha(text, text) FROM PUBLIC, "Usuarios";

-- The password check of the connected user only: whether the password given is the session user's own. It
-- answers nothing about other users, whose passwords it would otherwise let anyone guess.
CREATE OR REPLACE FUNCTION dbo.FnConfereSenha(p_nom_usu varchar, p_dsc_snh varchar)
RETURNS TABLE (Cod_Usu integer, Cod_Grp smallint, Flg_Sit varchar(3), Flg_GrpAdm char(1))
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    RETURN QUERY
    SELECT U.Cod_Usu, U.Cod_Grp, U.Flg_Sit, G.Flg_GrpAdm
      FROM TbUsuarios U
      JOIN TbGrpUsu G ON U.Cod_Grp = G.Cod_Grp
     WHERE U.Nom_Usu = p_nom_usu
       AND U.Nom_Usu = session_user::varchar COLLATE "default"
       AND ConfereHashSenha(p_dsc_snh, U.Dsc_Snh);
END
$$;

-- Whether the connected user's login still has the password the access register gave it: the login's
-- verifier (which only the owner reads) is TbUsuarios.Dsc_Snh. The server lets every login change its own
-- password with ALTER ROLE, past the program's rules; the programs then refuse the login until the
-- administrator sets a password again. A row of an earlier build holds another kind of hash, which the
-- verifier is never equal to: null then asks for the password, and given one that is both the row's and the
-- login's, the row takes the login's verifier.
CREATE OR REPLACE FUNCTION dbo.FnSenhaLoginConfere(p_dsc_snh varchar DEFAULT NULL)
RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_cod_usu integer := ExigeUsuarioAtivo();
    v_hash varchar;
    v_verificador text;
BEGIN
    SELECT U.Dsc_Snh INTO v_hash FROM TbUsuarios U WHERE U.Cod_Usu = v_cod_usu FOR UPDATE;
    SELECT A.rolpassword INTO v_verificador FROM pg_authid A WHERE A.rolname = session_user;
    IF v_hash IS NULL OR v_verificador IS NULL THEN
        RETURN false;
    END IF;
    IF v_hash = v_verificador THEN
        RETURN true;
    END IF;
    IF v_hash LIKE 'SCRAM-SHA-256$%' OR v_verificador NOT LIKE 'SCRAM-SHA-256$%' THEN
        RETURN false;
    END IF;
    IF p_dsc_snh IS NULL THEN
        RETURN NULL;
    END IF;
    IF NOT (ConfereHashSenha(p_dsc_snh, v_hash) AND ConfereHashSenha(p_dsc_snh, v_verificador)) THEN
        RETURN false;
    END IF;
    UPDATE TbUsuarios SET Dsc_Snh = v_verificador WHERE Cod_Usu = v_cod_usu;
    RETURN true;
END
$$;
