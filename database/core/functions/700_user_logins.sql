-- Administration of the program users. Each user is a login role of the server named as Nom_Usu, member of
-- "Usuarios", whose password is the scrambled form of the typed one; its TbUsuarios row keeps the same
-- SCRAM-SHA-256 verifier as its login. Ordinary users may neither manage roles nor write the login columns of
-- TbUsuarios, so the three operations run here with the rights of the functions' owner, each after checking
-- that the connected user belongs to a group that holds the users tab of the access register. A role and its
-- row are written in the caller's transaction: both stay or neither does.

-- The code of the connected program user, refused unless it is an active user: a login with no row, or one
-- whose row is not active, acts on nothing. The administrator's own connections (builds, upgrades, the server's
-- tools) are no program logins and pass, with no code. Every function a program user can call starts here, or
-- with a check that does. The login (session_user, a name of the C collation) is read in the column's collation,
-- so that the index on the names finds the row.
-- The server's checks lock a row or a key and then read what they guard: a transaction whose snapshot was taken
-- before it waited (REPEATABLE READ, SERIALIZABLE) would read past the writer it waited for. They run under READ
-- COMMITTED, the programs' level, only: every function a program user calls asks it through ExigeUsuarioAtivo, and
-- the guard triggers of the tables a screen writes ask it themselves.
CREATE OR REPLACE FUNCTION dbo.ExigeLeituraConfirmada()
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF current_setting('transaction_isolation') <> 'read committed' THEN
        RAISE EXCEPTION 'Esta operação só é feita no nível de isolamento READ COMMITTED, o dos programas (a transação '
                        'está em %).', upper(current_setting('transaction_isolation'))
            USING ERRCODE = 'invalid_transaction_state';
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION dbo.ExigeUsuarioAtivo()
RETURNS integer
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_cod_usu integer;
BEGIN
    SELECT U.Cod_Usu INTO v_cod_usu FROM TbUsuarios U
     WHERE U.Nom_Usu = session_user::varchar COLLATE "default" AND btrim(COALESCE(U.Flg_Sit, '')) = 'A';
    IF v_cod_usu IS NULL AND EhLoginDoSistema(session_user::varchar) THEN
        RAISE EXCEPTION 'Usuário inativo ou não cadastrado no sistema.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    -- The level read in the condition, the refusal left to ExigeLeituraConfirmada: called on every check, it would
    -- cost every writer a query and a call.
    IF v_cod_usu IS NOT NULL AND current_setting('transaction_isolation') <> 'read committed' THEN
        PERFORM ExigeLeituraConfirmada();
    END IF;
    RETURN v_cod_usu;
END
$$;

-- The rights of the connected user's group while he is an active program user: the one reading of the access
-- register that every check of a right goes through. A view, so that each statement reading it is planned with it
-- as one of its own joins.
CREATE OR REPLACE VIEW dbo.VwDireitosDoUsuario AS
SELECT F.Nom_Obj
  FROM dbo.TbUsuarios U
  JOIN dbo.TbAcessos A ON A.Cod_Grp = U.Cod_Grp
  JOIN dbo.TbFuncoes F ON F.Cod_Fun = A.Cod_Fun
 WHERE U.Nom_Usu = session_user::varchar COLLATE "default" AND btrim(COALESCE(U.Flg_Sit, '')) = 'A';
REVOKE ALL ON dbo.VwDireitosDoUsuario FROM PUBLIC;
GRANT SELECT ON dbo.VwDireitosDoUsuario TO "Usuarios";

-- Whether the connected user is an active program user whose group holds one of the rights named. In PL/pgSQL so
-- that its plan is kept for the session: a SQL function with its own settings is planned again on every call, which
-- cost a receipt a fifth of a millisecond. The plan is the generic one (with the rights as a parameter the server
-- would plan each call again, dearer than the check) and reads the three tables by their keys: small as they are,
-- the planner would scan and hash them whole, a third of a millisecond per check of a right.
CREATE OR REPLACE FUNCTION dbo.TemUmDosDireitos(p_nom_objs varchar[])
RETURNS boolean
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
SET plan_cache_mode = force_generic_plan
SET enable_seqscan = off
SET enable_hashjoin = off
SET enable_mergejoin = off
AS $$
BEGIN
    RETURN EXISTS (SELECT 1 FROM VwDireitosDoUsuario D WHERE D.Nom_Obj = ANY (p_nom_objs));
END
$$;

-- Whether the connected user holds the right named. Plain SQL without settings, so its callers take it in as the
-- call of TemUmDosDireitos it is.
CREATE OR REPLACE FUNCTION dbo.TemDireito(p_nom_obj varchar)
RETURNS boolean
LANGUAGE sql STABLE
AS $$
    SELECT dbo.TemUmDosDireitos(ARRAY[p_nom_obj])
$$;

-- Refuses the connected user, with the message given, unless it is an active program user whose group holds
-- the right named. Every administration function of users, groups and rights starts here: the server
-- decides, whatever a program lets its user do.
CREATE OR REPLACE FUNCTION dbo.ExigeDireito(p_nom_obj varchar, p_mensagem text)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF NOT TemDireito(p_nom_obj) THEN
        RAISE EXCEPTION '%', p_mensagem USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$$;

-- Refuses the connected program user, with the message given, unless his group holds one of the rights named: the
-- work of a screen that several screens may start. The administrator's own connections (the build, the demo) are
-- no program logins and pass, as in ExigeUsuarioAtivo.
CREATE OR REPLACE FUNCTION dbo.ExigeUmDosDireitos(p_nom_objs varchar[], p_mensagem text)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF ExigeUsuarioAtivo() IS NOT NULL AND NOT TemUmDosDireitos(p_nom_objs) THEN
        RAISE EXCEPTION '%', p_mensagem USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$$;

-- Whether a group is an administrators' group.
CREATE OR REPLACE FUNCTION dbo.EhGrupoAdministrador(p_cod_grp smallint)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM TbGrpUsu WHERE Cod_Grp = p_cod_grp AND Flg_GrpAdm = 'S')
$$;

-- Whether the connected program user belongs to an administrators' group. Only such users place users in
-- administrators' groups, change or delete the users of those groups, and mark a group as one: otherwise
-- whoever may administer users could make himself, or take over, an administrator.
CREATE OR REPLACE FUNCTION dbo.ConectadoEhAdministrador()
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT EXISTS (SELECT 1
                     FROM TbUsuarios U
                     JOIN TbGrpUsu G ON G.Cod_Grp = U.Cod_Grp
                    WHERE U.Nom_Usu = session_user::varchar COLLATE "default"
                      AND G.Flg_GrpAdm = 'S')
$$;

-- Whether a role is a login of the programs: a plain member of "Usuarios". Administrator and system roles
-- never are, so these functions cannot touch them.
CREATE OR REPLACE FUNCTION dbo.EhLoginDoSistema(p_nome varchar)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT EXISTS (SELECT 1
                     FROM pg_roles R
                     JOIN pg_auth_members M ON M.member = R.oid
                     JOIN pg_roles G ON G.oid = M.roleid AND G.rolname = 'Usuarios'
                    WHERE R.rolname = p_nome
                      AND NOT R.rolsuper AND NOT R.rolcreaterole AND NOT R.rolcreatedb
                      AND NOT R.rolreplication AND NOT R.rolbypassrls)
$$;

-- Runs a statement on roles. The statement carries a password, so its failure is raised again with the
-- server's message alone: the error's context would otherwise repeat the statement to the client and the log.
CREATE OR REPLACE FUNCTION dbo.ExecutaComandoLogin(p_comando text)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_estado text;
    v_mensagem text;
BEGIN
    EXECUTE p_comando;
EXCEPTION WHEN OTHERS THEN
    GET STACKED DIAGNOSTICS v_estado = RETURNED_SQLSTATE, v_mensagem = MESSAGE_TEXT;
    RAISE EXCEPTION '%', v_mensagem USING ERRCODE = v_estado;
END
$$;
-- Only the administration functions below run role statements.
REVOKE EXECUTE ON FUNCTION dbo.ExecutaComandoLogin(text) FROM PUBLIC, "Usuarios";

-- Ends the sessions of a program login, except the caller's own: a user made inactive or removed keeps no
-- workstation working. The functions' owner is the server's administrator, who may end them. Run inside the
-- caller's transaction, the sessions end even should it roll back; the user then connects again.
CREATE OR REPLACE FUNCTION dbo.EncerraSessoesLogin(p_nome varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM pg_terminate_backend(A.pid) FROM pg_stat_activity A
     WHERE A.usename = p_nome AND A.pid <> pg_backend_pid();
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.EncerraSessoesLogin(varchar) FROM PUBLIC, "Usuarios";

-- Checks of the administration functions below. A login name takes the characters the login form accepts,
-- and no existing role's name in any letter case (roles differing in case only would confuse every tool).
CREATE OR REPLACE FUNCTION dbo.ExigeNomeLoginNovo(p_nome varchar)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF p_nome IS NULL OR p_nome !~ '^[A-Z0-9 _]{1,20}$' THEN
        RAISE EXCEPTION 'O nome do usuário deve ter de 1 a 20 letras maiúsculas, algarismos, espaços ou "_".'
            USING ERRCODE = 'invalid_name';
    END IF;
    IF EXISTS (SELECT 1 FROM pg_roles WHERE lower(rolname) = lower(p_nome))
       OR EXISTS (SELECT 1 FROM TbUsuarios WHERE lower(Nom_Usu) = lower(p_nome)) THEN
        RAISE EXCEPTION 'Usuário já existe.' USING ERRCODE = 'duplicate_object';
    END IF;
END
$$;

-- A password reaches the server only as the SCRAM-SHA-256 verifier the program computed: the password itself
-- never travels, so neither the statement log nor the table can give it away.
CREATE OR REPLACE FUNCTION dbo.ExigeVerificadorSenha(p_verificador varchar)
RETURNS void
LANGUAGE plpgsql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF p_verificador IS NULL
       OR p_verificador !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/]+=*\$[A-Za-z0-9+/]+=*:[A-Za-z0-9+/]+=*$' THEN
        RAISE EXCEPTION 'A senha não chegou ao servidor na forma cifrada.' USING ERRCODE = 'invalid_password';
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION dbo.ExigeGrupoExistente(p_cod_grp smallint)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF p_cod_grp IS NULL OR NOT EXISTS (SELECT 1 FROM TbGrpUsu WHERE Cod_Grp = p_cod_grp) THEN
        RAISE EXCEPTION 'Grupo de usuários não encontrado.' USING ERRCODE = 'foreign_key_violation';
    END IF;
END
$$;

-- An inactive user ("I") keeps its login but may not connect with it.
CREATE OR REPLACE FUNCTION dbo.PermissaoConexao(p_flg_sit varchar)
RETURNS text
LANGUAGE sql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT CASE WHEN btrim(COALESCE(p_flg_sit, '')) = 'I' THEN 'NOLOGIN' ELSE 'LOGIN' END
$$;

-- A new user: its login, which may connect unless the user is inactive, and its row. passwd is the verifier
-- of the scrambled password; the row keeps the same verifier.
CREATE OR REPLACE FUNCTION dbo.SpInsUsuarioBD(loginname varchar, passwd varchar, p_cod_usu integer, p_cod_grp smallint,
                                   p_cod_pro integer, p_num_cnt varchar, p_flg_sit varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeDireito('TbsUsuarios', 'Usuário sem permissão para administrar usuários do sistema.');
    loginname := btrim(loginname);
    IF COALESCE(loginname, '') = '' OR COALESCE(passwd, '') = '' THEN
        RAISE EXCEPTION 'Nome e senha do usuário são obrigatórios.';
    END IF;
    PERFORM ExigeNomeLoginNovo(loginname);
    PERFORM ExigeVerificadorSenha(passwd);
    PERFORM ExigeGrupoExistente(p_cod_grp);
    IF EhGrupoAdministrador(p_cod_grp) AND NOT ConectadoEhAdministrador() THEN
        RAISE EXCEPTION 'Somente um grupo administrador pode colocar usuários em um grupo administrador.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM ExecutaComandoLogin(format('CREATE ROLE %I %s PASSWORD %L IN ROLE "Usuarios"',
                                       loginname, PermissaoConexao(p_flg_sit), passwd));
    INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Cod_Pro, Num_Cnt, Nom_Usu, Dsc_Snh, Flg_Sit)
    VALUES (p_cod_usu, p_cod_grp, p_cod_pro, p_num_cnt, loginname, passwd, p_flg_sit);
END
$$;

-- Saves an existing user: the columns of its row, whether its login may connect and, when a new password
-- (its verifier) is given, the password of its login and row. An old password, when given, must be the
-- user's current one. The name is the login's and cannot change here.
CREATE OR REPLACE FUNCTION dbo.SpUpdSenhaBD(loginname varchar, Newpassword varchar, Oldpassword varchar, p_cod_usu integer,
                                 p_cod_grp smallint, p_cod_pro integer, p_num_cnt varchar, p_flg_sit varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_nome varchar;
    v_grupo smallint;
    v_hash varchar;
BEGIN
    PERFORM ExigeDireito('TbsUsuarios', 'Usuário sem permissão para administrar usuários do sistema.');
    loginname := btrim(loginname);
    SELECT U.Nom_Usu, U.Cod_Grp, U.Dsc_Snh INTO v_nome, v_grupo, v_hash FROM TbUsuarios U WHERE U.Cod_Usu = p_cod_usu FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Usuário não encontrado.' USING ERRCODE = 'no_data_found';
    END IF;
    PERFORM ExigeGrupoExistente(p_cod_grp);
    IF NOT ConectadoEhAdministrador() THEN
        IF EhGrupoAdministrador(v_grupo) THEN
            RAISE EXCEPTION 'Somente um grupo administrador pode alterar usuários de um grupo administrador.'
                USING ERRCODE = 'insufficient_privilege';
        END IF;
        IF EhGrupoAdministrador(p_cod_grp) THEN
            RAISE EXCEPTION 'Somente um grupo administrador pode colocar usuários em um grupo administrador.'
                USING ERRCODE = 'insufficient_privilege';
        END IF;
    END IF;
    IF v_nome IS DISTINCT FROM loginname THEN
        RAISE EXCEPTION 'O nome de um usuário já cadastrado não pode ser alterado.';
    END IF;
    IF NOT EhLoginDoSistema(loginname) THEN
        RAISE EXCEPTION 'Usuário não encontrado.' USING ERRCODE = 'no_data_found';
    END IF;
    IF Oldpassword IS NOT NULL AND NOT COALESCE(ConfereHashSenha(Oldpassword, v_hash), false) THEN
        RAISE EXCEPTION 'Senha anterior não confere.' USING ERRCODE = 'invalid_password';
    END IF;
    IF COALESCE(Newpassword, '') <> '' THEN
        PERFORM ExigeVerificadorSenha(Newpassword);
    END IF;
    UPDATE TbUsuarios
       SET Cod_Grp = p_cod_grp, Cod_Pro = p_cod_pro, Num_Cnt = p_num_cnt, Flg_Sit = p_flg_sit
     WHERE Cod_Usu = p_cod_usu;
    PERFORM ExecutaComandoLogin(format('ALTER ROLE %I %s', loginname, PermissaoConexao(p_flg_sit)));
    IF PermissaoConexao(p_flg_sit) = 'NOLOGIN' THEN
        PERFORM EncerraSessoesLogin(loginname);
    END IF;
    IF COALESCE(Newpassword, '') <> '' THEN
        PERFORM ExecutaComandoLogin(format('ALTER ROLE %I PASSWORD %L', loginname, Newpassword));
        UPDATE TbUsuarios SET Dsc_Snh = Newpassword WHERE Cod_Usu = p_cod_usu;
    END IF;
END
$$;

-- Removes a user: its row and its login. The supervisor and the connected user themselves are kept.
CREATE OR REPLACE FUNCTION dbo.SpDelUsuarioBD(loginname varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_cod_usu integer;
    v_grupo smallint;
BEGIN
    PERFORM ExigeDireito('TbsUsuarios', 'Usuário sem permissão para administrar usuários do sistema.');
    loginname := btrim(loginname);
    SELECT U.Cod_Usu, U.Cod_Grp INTO v_cod_usu, v_grupo FROM TbUsuarios U WHERE U.Nom_Usu = loginname FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Usuário não encontrado.' USING ERRCODE = 'no_data_found';
    END IF;
    IF EhGrupoAdministrador(v_grupo) AND NOT ConectadoEhAdministrador() THEN
        RAISE EXCEPTION 'Somente um grupo administrador pode excluir usuários de um grupo administrador.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF v_cod_usu = 1 OR loginname = session_user THEN
        RAISE EXCEPTION 'Este usuário não pode ser excluído.';
    END IF;
    DELETE FROM TbUsuarios WHERE Cod_Usu = v_cod_usu;
    IF EhLoginDoSistema(loginname) THEN
        PERFORM EncerraSessoesLogin(loginname);
        PERFORM ExecutaComandoLogin(format('DROP ROLE %I', loginname));
    END IF;
END
$$;
