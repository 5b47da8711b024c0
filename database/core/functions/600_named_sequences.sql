-- The next number of a named sequence listed in TbNomSequencia, the first being 1. The counter row stays locked
-- until the caller's transaction ends, so two workstations never get the same number and a rolled-back save
-- gives its number back. A name bound to a table's column goes on after the largest code stored there. For the
-- server's functions; programs draw through SpCalculaSequencia.
CREATE OR REPLACE FUNCTION dbo.FnProximaSequencia(pNome varchar)
RETURNS integer
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vNome varchar := upper(btrim(pNome));
    vSeq TbNomSequencia;
    vNum integer;
    vMaior integer;
BEGIN
    SELECT * INTO vSeq FROM TbNomSequencia N WHERE N.Nom_Seq = vNome;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Sequência "%" não cadastrada.', pNome;
    END IF;
    INSERT INTO TbCtrSequencia AS s (Nom_Seq, Num_Seq)
    VALUES (vNome, 1)
    ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = s.Num_Seq + 1
    RETURNING s.Num_Seq INTO vNum;
    IF vSeq.Nom_Tab IS NOT NULL THEN
        EXECUTE format('SELECT max(%I) FROM dbo.%I', lower(vSeq.Nom_Col), lower(vSeq.Nom_Tab)) INTO vMaior;
        IF vMaior >= vNum THEN
            vNum := vMaior + 1;
            UPDATE TbCtrSequencia SET Num_Seq = vNum WHERE Nom_Seq = vNome;
        END IF;
    END IF;
    RETURN vNum;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnProximaSequencia(varchar) FROM PUBLIC, "Usuarios";

-- The next number of a named sequence for a program. pRB is passed by every program and changes nothing here.
-- Program users cannot write the counters themselves (they could set one back and make codes repeat). A
-- counter is drawn by a user holding the right of a screen that numbers with it (TbDirSequencia); the others
-- (documents, cash books, cheque batches, irregularities, ...) only inside the server's functions that use
-- them: a number drawn and never used is a gap in its series.
CREATE OR REPLACE FUNCTION dbo.SpCalculaSequencia(pNome varchar, pRB varchar, OUT Seq integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vNome varchar := upper(btrim(pNome));
    vDireitos varchar[];
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF coalesce(vNome, '') = '' THEN
        RAISE EXCEPTION 'Nome de sequência não informado.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbNomSequencia N WHERE N.Nom_Seq = vNome) THEN
        RAISE EXCEPTION 'Sequência "%" não cadastrada.', pNome;
    END IF;
    SELECT array_agg(D.Nom_Obj) INTO vDireitos FROM TbDirSequencia D WHERE D.Nom_Seq = vNome;
    IF vDireitos IS NULL AND EhLoginDoSistema(session_user::varchar) THEN
        RAISE EXCEPTION 'O número "%" só é gerado pelo servidor, na gravação do que ele numera.', pNome
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM ExigeUmDosDireitos(vDireitos, format('Usuário sem permissão para gerar o número "%s".', pNome));
    Seq := FnProximaSequencia(vNome);
END
$$;
