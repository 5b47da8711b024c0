-- The student's web-site login (identification and scrambled password) is read and written only here: by the
-- screens that open the individual record with its identification button, and by the synchronisation with the
-- franchise's site. Program users hold no privilege on the two columns themselves.

-- Whether the connected user works on individual records: the screens that open one with its access button are
-- those that open the school history (the complete record holds both).
CREATE OR REPLACE FUNCTION dbo.FnTemDireitoFI()
RETURNS boolean
LANGUAGE sql STABLE
AS $$
    SELECT dbo.FnTemDireitoHE()
$$;

-- The student's identification, for a user who works on individual records (nothing for the others, so that the
-- screens and prints of other rights show the record without it).
CREATE OR REPLACE FUNCTION dbo.FnIdAcessoAluno(pCodAlu integer)
RETURNS varchar
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF ExigeUsuarioAtivo() IS NOT NULL AND NOT FnTemDireitoFI() THEN
        RETURN NULL;
    END IF;
    RETURN (SELECT A.sIdnAso FROM TbAlunos A WHERE A.Cod_Alu = pCodAlu);
END
$$;

-- Whether another student than pCodAlu (any, when null) already has the identification, in any letter case: for a
-- user who works on individual records or on the teachers (whose names in the timetable must differ from them).
CREATE OR REPLACE FUNCTION dbo.FnIdAcessoAlunoEmUso(pIdnAso varchar, pCodAlu integer)
RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF ExigeUsuarioAtivo() IS NOT NULL AND NOT FnTemDireitoFI() AND NOT TemDireito('MitQuaProAtv') THEN
        RAISE EXCEPTION 'Usuário sem direito de consultar o acesso dos alunos à internet.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN EXISTS (SELECT 1 FROM TbAlunos A
                    WHERE upper(A.sIdnAso) = upper(btrim(pIdnAso)) AND A.Cod_Alu IS DISTINCT FROM pCodAlu);
END
$$;

-- Sets the student's identification and password (already in the program's scrambled form, as the site takes it);
-- an identification another student holds is refused, the writers of one identification taking turns.
CREATE OR REPLACE FUNCTION dbo.SpGravaIdAcessoAluno(pCodAlu integer, pIdnAso varchar, pSnhAso varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF ExigeUsuarioAtivo() IS NOT NULL AND NOT FnTemDireitoFI() THEN
        RAISE EXCEPTION 'Usuário sem direito de alterar o acesso do aluno à internet.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF pIdnAso IS NULL OR pIdnAso !~ '^[A-Za-z0-9._]{1,50}$' THEN
        RAISE EXCEPTION 'Identificação de acesso inválida.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF pSnhAso IS NULL OR length(pSnhAso) NOT BETWEEN 6 AND 20 THEN
        RAISE EXCEPTION 'Senha de acesso inválida.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('TbAlunos.sIdnAso'), hashtext(upper(pIdnAso)));
    IF FnIdAcessoAlunoEmUso(pIdnAso, pCodAlu) THEN
        RAISE EXCEPTION 'Esta identificação já existe no banco de dados. Informe outra identificação.'
            USING ERRCODE = 'unique_violation';
    END IF;
    UPDATE TbAlunos SET sIdnAso = pIdnAso, sSnhAso = pSnhAso WHERE Cod_Alu = pCodAlu;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Aluno não cadastrado.' USING ERRCODE = 'no_data_found';
    END IF;
END
$$;

-- What the synchronisation sends to the franchise's site: every student with an identification.
CREATE OR REPLACE FUNCTION dbo.SpAcessosAlunosSincronia()
RETURNS TABLE (Cod_Alu integer, sIdnAso varchar, sSnhAso varchar)
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitUlvaro']::varchar[], 'Usuário sem direito de sincronizar com a internet.');
    RETURN QUERY SELECT A.Cod_Alu, A.sIdnAso, A.sSnhAso FROM TbAlunos A WHERE A.sIdnAso IS NOT NULL ORDER BY A.Cod_Alu;
END
$$;
