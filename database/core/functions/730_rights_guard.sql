-- Groups and rights are written only through the functions below, which check on the server that the
-- connected user's group holds the tab of the access register they serve; the users' rows only through the
-- user functions. Ordinary users keep reading the four tables: the login, the menu and the rights checks of
-- every screen need them.
REVOKE INSERT, UPDATE, DELETE ON dbo.TbGrpUsu, dbo.TbFuncoes, dbo.TbAcessos FROM "Usuarios";
REVOKE UPDATE (Cod_Grp, Cod_Pro, Num_Cnt, Flg_Sit, Obs_Usu) ON dbo.TbUsuarios FROM "Usuarios";

-- The rights of an administrators' group, and the rights of the three tabs of the access register, are
-- changed only by a user of an administrators' group: otherwise whoever holds the rights tab could strip the
-- administrators of every right, or give his own group the users tab.
CREATE OR REPLACE FUNCTION dbo.ExigeAdministradorParaAcessos(p_cod_grp smallint, p_cod_fun_concedida integer)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF ConectadoEhAdministrador() THEN
        RETURN;
    END IF;
    IF EhGrupoAdministrador(p_cod_grp) THEN
        RAISE EXCEPTION 'Somente um grupo administrador pode alterar os acessos de um grupo administrador.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF EXISTS (SELECT 1 FROM TbFuncoes
                WHERE Cod_Fun = p_cod_fun_concedida AND Nom_Obj IN ('TbsGrupos', 'TbsUsuarios', 'TbsAcessos')) THEN
        RAISE EXCEPTION
            'Somente um grupo administrador pode conceder ou retirar os acessos de grupos, usuários e acessos.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$$;

-- Saves a group: a new one when its code is not stored yet. Only a user of an administrators' group marks a
-- group as one or takes the mark away.
CREATE OR REPLACE FUNCTION dbo.SpGrvGrupoBD(p_cod_grp smallint, p_dsc_grp varchar, p_flg_grpadm char)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_adm_atual char(1);
BEGIN
    PERFORM ExigeDireito('TbsGrupos', 'Usuário sem permissão para administrar grupos de usuários.');
    p_dsc_grp := btrim(p_dsc_grp);
    IF p_cod_grp IS NULL OR COALESCE(p_dsc_grp, '') = '' THEN
        RAISE EXCEPTION 'Código e nome do grupo são obrigatórios.';
    END IF;
    p_flg_grpadm := CASE WHEN p_flg_grpadm = 'S' THEN 'S' ELSE 'N' END;
    SELECT COALESCE(G.Flg_GrpAdm, 'N') INTO v_adm_atual FROM TbGrpUsu G WHERE G.Cod_Grp = p_cod_grp FOR UPDATE;
    IF p_flg_grpadm IS DISTINCT FROM COALESCE(v_adm_atual, 'N') AND NOT ConectadoEhAdministrador() THEN
        RAISE EXCEPTION 'Somente um grupo administrador pode alterar a indicação de grupo administrador.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF v_adm_atual IS NULL THEN
        INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (p_cod_grp, p_dsc_grp, p_flg_grpadm);
    ELSE
        UPDATE TbGrpUsu SET Dsc_Grp = p_dsc_grp, Flg_GrpAdm = p_flg_grpadm WHERE Cod_Grp = p_cod_grp;
    END IF;
END
$$;

-- Deletes a group and its rights, which would otherwise pass to any later group of the same code; the
-- table's trigger keeps group 1 and the groups that still have users. An administrators' group goes by an
-- administrator's hand only.
CREATE OR REPLACE FUNCTION dbo.SpDelGrupoBD(p_cod_grp smallint)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeDireito('TbsGrupos', 'Usuário sem permissão para administrar grupos de usuários.');
    PERFORM ExigeAdministradorParaAcessos(p_cod_grp, NULL);
    DELETE FROM TbGrpUsu WHERE Cod_Grp = p_cod_grp;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Grupo não encontrado.' USING ERRCODE = 'no_data_found';
    END IF;
    DELETE FROM TbAcessos WHERE Cod_Grp = p_cod_grp;
END
$$;

-- Grants a function to a group.
CREATE OR REPLACE FUNCTION dbo.SpInsAcessoBD(p_cod_grp smallint, p_cod_fun integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeDireito('TbsAcessos', 'Usuário sem permissão para administrar os acessos dos grupos.');
    PERFORM ExigeAdministradorParaAcessos(p_cod_grp, p_cod_fun);
    IF NOT EXISTS (SELECT 1 FROM TbGrpUsu WHERE Cod_Grp = p_cod_grp) THEN
        RAISE EXCEPTION 'Grupo não encontrado.' USING ERRCODE = 'no_data_found';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbFuncoes WHERE Cod_Fun = p_cod_fun) THEN
        RAISE EXCEPTION 'Função não encontrada.' USING ERRCODE = 'no_data_found';
    END IF;
    INSERT INTO TbAcessos (Cod_Grp, Cod_Fun) VALUES (p_cod_grp, p_cod_fun);
END
$$;

-- Takes a function away from a group. A group never takes rights away from itself.
CREATE OR REPLACE FUNCTION dbo.SpDelAcessoBD(p_cod_grp smallint, p_cod_fun integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeDireito('TbsAcessos', 'Usuário sem permissão para administrar os acessos dos grupos.');
    IF EXISTS (SELECT 1 FROM TbUsuarios
                WHERE Nom_Usu = session_user::varchar COLLATE "default" AND Cod_Grp = p_cod_grp) THEN
        RAISE EXCEPTION 'Um grupo não pode remover os próprios acessos.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM ExigeAdministradorParaAcessos(p_cod_grp, p_cod_fun);
    DELETE FROM TbAcessos WHERE Cod_Grp = p_cod_grp AND Cod_Fun = p_cod_fun;
END
$$;
