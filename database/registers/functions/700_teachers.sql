-- Teachers: the program login that follows a teacher's timetable name, and the deletion rule.

-- The login of the teacher's program user takes the teacher's timetable name, as stored by the save that
-- calls this in its own transaction; a name a login may not have refuses the save. The old name is the user's stored one, never the client's. Only a user
-- with a stored password is renamed; a teacher without a user changes his record only. Role statements are
-- transactional, so a failure later in the save leaves the role, the user and the teacher as they were.
CREATE OR REPLACE FUNCTION dbo.SpAtuLoginProfessor(p_cod_pro integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_novo varchar;
    v_cod_usu integer;
    v_nome varchar;
    v_senha varchar;
    v_grupo smallint;
BEGIN
    PERFORM ExigeDireito('MitQuaProAtv', 'Usuário sem permissão para alterar professores.');
    SELECT btrim(Nom_Hor) INTO v_novo FROM TbProfessor WHERE Cod_Pro = p_cod_pro;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Professor não encontrado.' USING ERRCODE = 'no_data_found';
    END IF;
    SELECT U.Cod_Usu, U.Nom_Usu, U.Dsc_Snh, U.Cod_Grp INTO v_cod_usu, v_nome, v_senha, v_grupo
      FROM TbUsuarios U WHERE U.Cod_Pro = p_cod_pro FOR UPDATE;
    IF NOT FOUND OR COALESCE(v_senha, '') = '' OR v_nome = v_novo THEN
        RETURN;
    END IF;
    IF COALESCE(v_novo, '') = '' THEN
        RAISE EXCEPTION 'Informe o Nome no Horário.';
    END IF;
    -- The new login follows the rule of every program login.
    PERFORM ExigeNomeLoginNovo(v_novo);
    IF v_cod_usu = 1 OR NOT EhLoginDoSistema(v_nome) THEN
        RAISE EXCEPTION 'O usuário % do professor não pode ser renomeado.', v_nome
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF EhGrupoAdministrador(v_grupo) AND NOT ConectadoEhAdministrador() THEN
        RAISE EXCEPTION 'Somente um grupo administrador pode alterar usuários de um grupo administrador.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF v_nome = session_user THEN
        RAISE EXCEPTION 'O usuário conectado não pode ter o seu nome alterado. Entre no sistema com outro usuário.';
    END IF;
    -- The server clears an MD5 verifier on rename: the user would lose his password.
    IF EXISTS (SELECT 1 FROM pg_authid WHERE rolname = v_nome AND rolpassword LIKE 'md5%') THEN
        RAISE EXCEPTION 'A senha do usuário % está em formato antigo. Cadastre uma nova senha para ele em Usuários antes de alterar o Nome no Horário.', v_nome;
    END IF;
    PERFORM ExecutaComandoLogin(format('ALTER ROLE %I RENAME TO %I', v_nome, v_novo));
    UPDATE TbUsuarios SET Nom_Usu = v_novo WHERE Cod_Usu = v_cod_usu;
END
$$;

-- The payroll tables with lines that name one of a teacher's employee numbers (blank numbers name no one).
CREATE OR REPLACE FUNCTION dbo.LinhasFolhaDoProfessor(p_num_rem varchar, p_num_remquib varchar)
RETURNS text[]
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    WITH Rem AS (
        SELECT btrim(R) AS Num FROM unnest(ARRAY[p_num_rem, p_num_remquib]) R WHERE btrim(R) <> ''
    )
    SELECT ARRAY(
        SELECT 'tbifopprofdes' WHERE EXISTS (SELECT 1 FROM TbIFOPProfDes D JOIN Rem ON btrim(D.Num_REM) = Rem.Num)
        UNION ALL
        SELECT 'tbifopprofpag' WHERE EXISTS (SELECT 1 FROM TbIFOPProfPag P JOIN Rem
                                                ON Rem.Num IN (btrim(P.Num_REM), btrim(P.Num_REMSbs))))
$$;

-- A teacher is deleted only when nothing outside his own lists refers to him, by his code or, in the payroll
-- lines, by one of his employee numbers, and no program user is linked; his lists are deleted with him, in the
-- same transaction. The scan reads every table, some of which users may not read, so it runs with the owner's
-- rights: whoever may delete the teacher gets the same answer.
CREATE OR REPLACE FUNCTION dbo.TgDelProfessor()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_tabela record;
    v_usa boolean;
    v_usos text[] := '{}';
BEGIN
    IF EXISTS (SELECT 1 FROM TbUsuarios WHERE Cod_Pro = OLD.Cod_Pro) THEN
        RAISE EXCEPTION 'O professor tem um usuário do sistema vinculado. Um administrador deve excluir o usuário ou desvinculá-lo do professor antes.'
            USING ERRCODE = 'foreign_key_violation';
    END IF;
    FOR v_tabela IN
        SELECT C.relname AS tabela, A.attname AS coluna
          FROM pg_attribute A
          JOIN pg_class C ON C.oid = A.attrelid AND C.relkind = 'r'
          JOIN pg_namespace N ON N.oid = C.relnamespace AND N.nspname = 'dbo'
         WHERE A.attname IN ('cod_pro', 'cod_prosbs') AND A.attnum > 0 AND NOT A.attisdropped
           AND A.atttypid IN ('integer'::regtype, 'smallint'::regtype, 'bigint'::regtype)
           -- Failed password confirmations are no use of the teacher.
           AND C.relname NOT IN ('tbprofessor', 'tbusuarios', 'tbfalhaconfaula')
           -- His own lists, deleted with him below.
           AND C.relname NOT IN ('tbprofidioma', 'tbdiplomas', 'tbcurextprof', 'tbprofniv', 'tbexpeprof',
                                 'tbcurmetprof', 'tbprofuni', 'tbpromoprof', 'tbavalprof', 'tbdspproflv',
                                 'tbdspturprof')
         ORDER BY C.relname, A.attname
    LOOP
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM dbo.%I WHERE %I = $1)', v_tabela.tabela, v_tabela.coluna)
           INTO v_usa USING OLD.Cod_Pro;
        IF v_usa AND NOT v_tabela.tabela = ANY (v_usos) THEN
            v_usos := v_usos || v_tabela.tabela::text;
        END IF;
    END LOOP;
    v_usos := v_usos || LinhasFolhaDoProfessor(OLD.Num_Rem, OLD.Num_RemQUIB);
    IF cardinality(v_usos) > 0 THEN
        RAISE EXCEPTION 'O professor está em uso e não pode ser excluído. Tabelas que o utilizam: %.',
            array_to_string(v_usos, ', ') USING ERRCODE = 'foreign_key_violation';
    END IF;
    DELETE FROM TbProfIdioma WHERE Cod_Pro = OLD.Cod_Pro;
    DELETE FROM TbDiplomas WHERE Cod_Pro = OLD.Cod_Pro;
    DELETE FROM TbCurExtProf WHERE Cod_Pro = OLD.Cod_Pro;
    DELETE FROM TbProfNiv WHERE Cod_Pro = OLD.Cod_Pro;
    DELETE FROM TbExpeProf WHERE Cod_Pro = OLD.Cod_Pro;
    DELETE FROM TbCurMetProf WHERE Cod_Pro = OLD.Cod_Pro;
    DELETE FROM TbProfUni WHERE Cod_Pro = OLD.Cod_Pro;
    DELETE FROM TbPromoProf WHERE Cod_Pro = OLD.Cod_Pro;
    DELETE FROM TbAvalProf WHERE Cod_Pro = OLD.Cod_Pro;
    DELETE FROM TbDspProfLV WHERE Cod_Pro = OLD.Cod_Pro;
    DELETE FROM TbDspTurProf WHERE Cod_Pro = OLD.Cod_Pro;
    RETURN OLD;
END
$$;
DROP TRIGGER IF EXISTS TgDelProfessor ON dbo.TbProfessor;
CREATE TRIGGER TgDelProfessor BEFORE DELETE ON dbo.TbProfessor FOR EACH ROW EXECUTE FUNCTION dbo.TgDelProfessor();
