-- Changes to written enrolments: class moves, cancellation, re-enrolment, packages, collective pre-enrolment,
-- transfer to another unit, validity of a pre-enrolment and the collective receipt's promotional message.
-- Each function locks the rows it changes, checks again what the screen checked and raises the screen's own
-- message; it runs in the caller's statement, so a refusal leaves nothing half-written. The places follow the
-- enrolment rows through TgInsMatricula (taking one is guarded there).

CREATE OR REPLACE FUNCTION dbo.FnFilialPropria()
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT btrim(P.Sgl_Uni) FROM TbParametros P LIMIT 1
$$;

-- A program user may only act under his own code; the administrator's connections (builds, tests) pass.
CREATE OR REPLACE FUNCTION dbo.FnExigeUsuarioConectado(pCodUsu integer)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF EhLoginDoSistema(session_user::varchar) AND pCodUsu IS DISTINCT FROM UsuarioConectado() THEN
        RAISE EXCEPTION 'O usuário informado não é o usuário conectado.' USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$$;

-- The enrolment row of the own branch (not a history row), locked until the end of the transaction; null
-- when there is none.
CREATE OR REPLACE FUNCTION dbo.FnTravaMatriculaPropria(pNumPer varchar, pCodCur integer, pNumNiv integer,
                                                      pNumTur integer, pCodAlu integer)
RETURNS varchar
LANGUAGE sql
SET search_path = dbo, public, pg_temp
AS $$
    SELECT btrim(M.Flg_Mat) FROM TbMatricula M
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu AND coalesce(M.Via_HE, 'N') = 'N' AND btrim(M.Sgl_Uni) = FnFilialPropria()
       FOR UPDATE
$$;

-- Moves an enrolment to another class or level of its period: the row and everything keyed by it (the
-- instalments, their exemptions, the scholarship proofs, the package row; on a level change also the level's
-- debit/credit entries and balance, and the plan's text, which follows the new level's price as its open
-- instalments do). The trigger gives the old place back and takes the new one. The screens that move a class are
-- the enrolment bar and the class change: their rights are asked. Returns the enrolment's plan text.
DROP FUNCTION IF EXISTS dbo.SpTransfTurma(varchar, integer, integer, integer, integer, integer, integer, integer,
                                          integer);
CREATE FUNCTION dbo.SpTransfTurma(pNumPer varchar, pCodAlu integer, pCodUsu integer, pCodCurAtu integer,
                                  pNumNivAtu integer, pNumTurAtu integer, pCodCurNov integer, pNumNivNov integer,
                                  pNumTurNov integer)
RETURNS text
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vFlgMat varchar;
    vDatCan date;
    vDscTPM text;
    vMudaNivel boolean := (pCodCurAtu, pNumNivAtu) IS DISTINCT FROM (pCodCurNov, pNumNivNov);
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF EhLoginDoSistema(session_user::varchar) AND NOT (TemDireito('MitMatPreMat') OR TemDireito('MitTraTurFil')) THEN
        RAISE EXCEPTION 'Usuário sem direito de transferir alunos de turma.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM FnExigeUsuarioConectado(pCodUsu);
    vFlgMat := FnTravaMatriculaPropria(pNumPer, pCodCurAtu, pNumNivAtu, pNumTurAtu, pCodAlu);
    IF vFlgMat IS NULL OR vFlgMat NOT IN ('PM', 'MP', 'MD') THEN
        RAISE EXCEPTION 'ATENÇÃO ! Só é possível transferir de turma alunos matriculados ou pré-matriculados.';
    END IF;
    IF (pCodCurAtu, pNumNivAtu, pNumTurAtu) = (pCodCurNov, pNumNivNov, pNumTurNov) THEN
        RAISE EXCEPTION 'ATENÇÃO ! Não é possível transferir o aluno para a mesma turma';
    END IF;
    SELECT T.Dat_Can INTO vDatCan FROM TbTurmas T
     WHERE T.Num_Per = pNumPer AND T.Cod_Cur = pCodCurNov AND T.Num_Niv = pNumNivNov AND T.Num_Tur = pNumTurNov;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'A turma escolhida não está cadastrada no período.';
    END IF;
    IF vDatCan IS NOT NULL THEN
        RAISE EXCEPTION 'Atenção ! A turma foi cancelada.';
    END IF;
    IF EXISTS (SELECT 1 FROM TbMatricula M
                WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCurNov AND M.Num_Niv = pNumNivNov
                  AND M.Num_Tur = pNumTurNov AND M.Cod_Alu = pCodAlu) THEN
        RAISE EXCEPTION 'Aluno já possui HE no nível/turma escolhido. Selecione outro nível/turma.';
    END IF;
    IF vMudaNivel AND EXISTS (SELECT 1 FROM TbMatricula M
                               WHERE M.Num_Per = pNumPer AND M.Cod_Alu = pCodAlu AND M.Cod_Cur = pCodCurNov
                                 AND M.Num_Niv = pNumNivNov) THEN
        RAISE EXCEPTION 'Nível já escolhido ou matriculado.';
    END IF;

    UPDATE TbMatricula M SET Cod_Cur = pCodCurNov, Num_Niv = pNumNivNov, Num_Tur = pNumTurNov
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCurAtu AND M.Num_Niv = pNumNivAtu AND M.Num_Tur = pNumTurAtu
       AND M.Cod_Alu = pCodAlu;
    UPDATE TbFF F SET Cod_Cur = pCodCurNov, Num_Niv = pNumNivNov, Num_Tur = pNumTurNov
     WHERE F.Num_Per = pNumPer AND F.Cod_Alu = pCodAlu AND F.Cod_Cur = pCodCurAtu AND F.Num_Niv = pNumNivAtu
       AND F.Num_Tur = pNumTurAtu;
    -- Exemptions and debit/credit entries are never re-keyed by their own triggers (a user could rewrite
    -- history that way); a move carries them along unchanged, so their guards stand aside for this
    -- transaction only, and only when there is something to carry.
    IF EXISTS (SELECT 1 FROM TbIsePar I
                WHERE I.Num_Per = pNumPer AND I.Cod_Alu = pCodAlu AND I.Cod_Cur = pCodCurAtu
                  AND I.Num_Niv = pNumNivAtu AND I.Num_Tur = pNumTurAtu) THEN
        ALTER TABLE TbIsePar DISABLE TRIGGER TgIsePar;
        UPDATE TbIsePar I SET Cod_Cur = pCodCurNov, Num_Niv = pNumNivNov, Num_Tur = pNumTurNov
         WHERE I.Num_Per = pNumPer AND I.Cod_Alu = pCodAlu AND I.Cod_Cur = pCodCurAtu AND I.Num_Niv = pNumNivAtu
           AND I.Num_Tur = pNumTurAtu;
        ALTER TABLE TbIsePar ENABLE TRIGGER TgIsePar;
    END IF;
    UPDATE TbFCB B SET Cod_Cur = pCodCurNov, Num_Niv = pNumNivNov, Num_Tur = pNumTurNov
     WHERE B.Num_Per = pNumPer AND B.Cod_Alu = pCodAlu AND B.Cod_Cur = pCodCurAtu AND B.Num_Niv = pNumNivAtu
       AND B.Num_Tur = pNumTurAtu;
    UPDATE TbPacMat P SET Cod_Cur = pCodCurNov, Num_Niv = pNumNivNov, Num_Tur = pNumTurNov
     WHERE P.Num_Per = pNumPer AND P.Cod_Alu = pCodAlu AND P.Cod_Cur = pCodCurAtu AND P.Num_Niv = pNumNivAtu
       AND P.Num_Tur = pNumTurAtu;
    IF vMudaNivel THEN
        IF EXISTS (SELECT 1 FROM TbDebCrePer D
                    WHERE D.Num_Per = pNumPer AND D.Cod_Alu = pCodAlu AND D.Cod_Cur = pCodCurAtu
                      AND D.Num_Niv = pNumNivAtu) THEN
            ALTER TABLE TbDebCrePer DISABLE TRIGGER TgUpdDelDebCrePer;
            UPDATE TbDebCrePer D SET Cod_Cur = pCodCurNov, Num_Niv = pNumNivNov
             WHERE D.Num_Per = pNumPer AND D.Cod_Alu = pCodAlu AND D.Cod_Cur = pCodCurAtu
               AND D.Num_Niv = pNumNivAtu;
            ALTER TABLE TbDebCrePer ENABLE TRIGGER TgUpdDelDebCrePer;
        END IF;
        UPDATE TbSaldoDebCre S SET Cod_Cur = pCodCurNov, Num_Niv = pNumNivNov
         WHERE S.Num_Per = pNumPer AND S.Cod_Alu = pCodAlu AND S.Cod_Cur = pCodCurAtu AND S.Num_Niv = pNumNivAtu;
        -- A level without a price keeps the text it had: its instalments then say what is wrong.
        UPDATE TbMatricula M
           SET Dsc_TPM = coalesce(nullif(FnDscTPM(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Pla_Pgto, M.Per_Des,
                                                  M.Per_DesAdc1, M.Per_DesAdc2, M.Per_DesAdc3), ''), M.Dsc_TPM)
         WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCurNov AND M.Num_Niv = pNumNivNov AND M.Num_Tur = pNumTurNov
           AND M.Cod_Alu = pCodAlu AND M.Pla_Pgto > 0;
    END IF;
    INSERT INTO TbFTT (Num_Per, Cod_Alu, Cod_CurOri, Num_NivOri, Num_TurOri, Cod_CurDst, Num_NivDst, Num_TurDst,
                       Cod_Usu)
    VALUES (pNumPer, pCodAlu, pCodCurAtu, pNumNivAtu, pNumTurAtu, pCodCurNov, pNumNivNov, pNumTurNov, pCodUsu);
    SELECT M.Dsc_TPM INTO vDscTPM FROM TbMatricula M
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCurNov AND M.Num_Niv = pNumNivNov AND M.Num_Tur = pNumTurNov
       AND M.Cod_Alu = pCodAlu;
    RETURN vDscTPM;
END
$$;

-- Removes an enrolment's package row; the package goes whole when fewer than two members would remain (the
-- other enrolments stay).
CREATE OR REPLACE FUNCTION dbo.FnTiraDoPacote(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                              pCodAlu integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodPac integer;
BEGIN
    DELETE FROM TbPacMat P
     WHERE P.Num_Per = pNumPer AND P.Cod_Cur = pCodCur AND P.Num_Niv = pNumNiv AND P.Num_Tur = pNumTur
       AND P.Cod_Alu = pCodAlu
    RETURNING P.Cod_Pac INTO vCodPac;
    IF vCodPac IS NOT NULL
       AND (SELECT count(*) FROM TbPacMat P WHERE P.Cod_Alu = pCodAlu AND P.Cod_Pac = vCodPac) < 2 THEN
        DELETE FROM TbPacMat P WHERE P.Cod_Alu = pCodAlu AND P.Cod_Pac = vCodPac;
    END IF;
END
$$;
-- Only the enrolment functions take an enrolment out of its package: they refuse it once a member is paid.
REVOKE EXECUTE ON FUNCTION dbo.FnTiraDoPacote(varchar, integer, integer, integer, integer) FROM PUBLIC, "Usuarios";

-- Cancels a pre-enrolment: its row, instalments, scholarship proofs and package row; the place goes back. A
-- row already gone is success. The student and the amounts he paid stay. pRB is kept for the callers.
DROP FUNCTION IF EXISTS dbo.SpDelMatricula(varchar, integer, integer, integer, integer, boolean);
CREATE FUNCTION dbo.SpDelMatricula(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                   pCodAlu integer, pRB boolean)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    PERFORM dbo.SpDelPreMatricula(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu, pRB);
    -- Leaving a package reprices its other members: not once one of them is paid, as SpDelPacMat refuses.
    IF FnPacoteTemPaga(pCodAlu, (SELECT P.Cod_Pac FROM TbPacMat P
                                  WHERE P.Num_Per = pNumPer AND P.Cod_Cur = pCodCur AND P.Num_Niv = pNumNiv
                                    AND P.Num_Tur = pNumTur AND P.Cod_Alu = pCodAlu)) THEN
        RAISE EXCEPTION 'Matrícula(s) do pacote já possui(em) parcela(s) paga(s). O pacote não pode ser alterado.';
    END IF;
    PERFORM FnTiraDoPacote(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu);
END
$$;

-- Brings a locked or transferred enrolment back: it becomes what a paid pre-enrolment becomes ("MP", or "MD"
-- with its dependency mark), takes its place again (guarded) and forgets its closing and next branch.
DROP FUNCTION IF EXISTS dbo.SpRematricula(varchar, integer, integer, integer, integer);
CREATE FUNCTION dbo.SpRematricula(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                  pCodAlu integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vFlgMat varchar;
BEGIN
    IF EhLoginDoSistema(session_user::varchar) THEN
        PERFORM ExigeDireito('MitRemMTTROU', 'Usuário sem direito de rematricular alunos.');
    END IF;
    vFlgMat := FnTravaMatriculaPropria(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu);
    IF vFlgMat IS NULL OR vFlgMat NOT IN ('MT', 'TR') THEN
        RAISE EXCEPTION 'Somente uma matrícula trancada ou transferida pode ser rematriculada.';
    END IF;
    IF EXISTS (SELECT 1 FROM TbTurmas T
                WHERE T.Num_Per = pNumPer AND T.Cod_Cur = pCodCur AND T.Num_Niv = pNumNiv AND T.Num_Tur = pNumTur
                  AND T.Dat_Can IS NOT NULL) THEN
        RAISE EXCEPTION 'Atenção ! A turma foi cancelada.';
    END IF;
    UPDATE TbMatricula M SET Flg_Mat = 'PM', Flg_Fec = NULL, Sgl_UniPro = NULL
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu;
    PERFORM SpStatusAposPagamento(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu);
    -- It was an enrolment: without a written-off instalment it is still one, of no dependency.
    UPDATE TbMatricula M SET Flg_Mat = 'MP', Flg_MatDep = NULL, Dat_ValPreMat = NULL
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu AND M.Flg_Mat = 'PM';
END
$$;

-- Whether any member of a student's package has a written-off instalment.
CREATE OR REPLACE FUNCTION dbo.FnPacoteTemPaga(pCodAlu integer, pCodPac integer)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM TbPacMat P
                     JOIN TbFF F ON F.Num_Per = P.Num_Per AND F.Cod_Alu = P.Cod_Alu AND F.Cod_Cur = P.Cod_Cur
                                AND F.Num_Niv = P.Num_Niv AND F.Num_Tur = P.Num_Tur AND F.Cod_Bxa IS NOT NULL
                    WHERE P.Cod_Alu = pCodAlu AND P.Cod_Pac = pCodPac)
$$;

-- The package screen is opened by the enrolment bar, its plan choice and the financial record (the student's record
-- and the cash desk open it); the two functions below ask for one of their rights.

-- Puts an enrolment in a package of its student (an existing one or the next number). The price group and
-- validity are those the candidate list shows, taken again here from the registers; the plan is the
-- enrolment's own. The student row is locked so that two workstations never number two packages alike.
DROP FUNCTION IF EXISTS dbo.SpInsPacMat(integer, varchar, integer, integer, integer, integer, integer, timestamp,
                                        boolean);
CREATE FUNCTION dbo.SpInsPacMat(pCodPac integer, pNumPer varchar, pCodCur integer, pNumNiv integer,
                                pNumTur integer, pCodAlu integer, pCodGrp integer, pDatVigIni timestamp,
                                pRB boolean)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vPlano integer;
    vGrupo integer;
    vVigencia timestamp;
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitMatPreMat', 'MitOpeFCA', 'MitOpeCxa'],
                               'Usuário sem direito de alterar os pacotes de matrículas.');
    PERFORM 1 FROM TbAlunos A WHERE A.Cod_Alu = pCodAlu FOR UPDATE;
    IF pCodPac IS NULL OR pCodPac < 1
       OR pCodPac > coalesce((SELECT max(P.Cod_Pac) FROM TbPacMat P WHERE P.Cod_Alu = pCodAlu), 0) + 1 THEN
        RAISE EXCEPTION 'Pacote inexistente para este aluno.';
    END IF;
    IF FnPacoteTemPaga(pCodAlu, pCodPac) THEN
        RAISE EXCEPTION 'Matrícula(s) do pacote já possui(em) parcela(s) paga(s). O pacote não pode ser alterado.';
    END IF;
    SELECT M.Pla_Pgto INTO vPlano FROM TbMatricula M
      JOIN TbPeriodos E ON E.Num_Per = M.Num_Per AND E.Dat_UltAul > current_date
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu AND M.Flg_FF = 'A' AND btrim(M.Flg_Mat) IN ('PM', 'MP')
       AND coalesce(M.Via_HE, 'N') = 'N' AND M.Pla_Pgto > 0
       AND NOT EXISTS (SELECT 1 FROM TbPacMat P
                        WHERE P.Num_Per = M.Num_Per AND P.Cod_Cur = M.Cod_Cur AND P.Num_Niv = M.Num_Niv
                          AND P.Num_Tur = M.Num_Tur AND P.Cod_Alu = M.Cod_Alu)
       AND NOT EXISTS (SELECT 1 FROM TbFF F
                        WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv
                          AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Bxa IS NOT NULL)
       FOR UPDATE OF M;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Esta matrícula não pode ser incluída em um pacote: ela já pertence a um pacote, possui '
                        'parcela paga, não está pré-matriculada ou matriculada, ou o período já terminou.';
    END IF;
    SELECT coalesce((SELECT G.Cod_Grp FROM TbGrpUni G
                      WHERE G.Flg_Per = split_part(pNumPer, '/', 2)::smallint
                        AND btrim(G.Sgl_Uni) = FnFilialPropria()), 0) INTO vGrupo;
    SELECT coalesce((SELECT max(R.Dat_VigIni) FROM TbPrecos R
                      WHERE R.Num_Per = pNumPer AND R.Cod_Grp = vGrupo AND R.Cod_Cur = pCodCur
                        AND R.Num_Niv = pNumNiv AND R.Dat_VigIni <= current_date), DATE '1900-01-01') INTO vVigencia;
    INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto, Dat_Cri)
    VALUES (pCodPac, pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu, vGrupo, vVigencia, vPlano, LOCALTIMESTAMP(0));
END
$$;

-- Takes an enrolment out of its package; the package goes when fewer than two members would remain. Refused
-- while a member has a written-off instalment.
DROP FUNCTION IF EXISTS dbo.SpDelPacMat(integer, varchar, integer, integer, integer, integer, boolean);
CREATE FUNCTION dbo.SpDelPacMat(pCodPac integer, pNumPer varchar, pCodCur integer, pNumNiv integer,
                                pNumTur integer, pCodAlu integer, pRB boolean)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitMatPreMat', 'MitOpeFCA', 'MitOpeCxa'],
                               'Usuário sem direito de alterar os pacotes de matrículas.');
    PERFORM 1 FROM TbAlunos A WHERE A.Cod_Alu = pCodAlu FOR UPDATE;
    IF NOT EXISTS (SELECT 1 FROM TbPacMat P
                    WHERE P.Cod_Pac = pCodPac AND P.Num_Per = pNumPer AND P.Cod_Cur = pCodCur
                      AND P.Num_Niv = pNumNiv AND P.Num_Tur = pNumTur AND P.Cod_Alu = pCodAlu) THEN
        RAISE EXCEPTION 'A matrícula não pertence a este pacote.';
    END IF;
    IF FnPacoteTemPaga(pCodAlu, pCodPac) THEN
        RAISE EXCEPTION 'Matrícula(s) do pacote já possui(em) parcela(s) paga(s). O pacote não pode ser alterado.';
    END IF;
    PERFORM FnTiraDoPacote(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu);
END
$$;

-- Collective pre-enrolment of students of one origin class into one destination class, all or none: their
-- "PM" rows (no plan yet, so no instalment until one is chosen in the bar), their TbPMC rows replaced. The
-- destination class row is locked first, so a place taken meanwhile by another workstation is counted.
DROP FUNCTION IF EXISTS dbo.SpUpdPMC(varchar, integer, integer, integer, integer[], varchar, date, varchar, integer,
                                     integer, integer);
CREATE FUNCTION dbo.SpUpdPMC(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                             pCodAlus integer[], pSglUni varchar, pDatValPreMat date, pNumPerNov varchar,
                             pCodCurNov integer, pNumNivNov integer, pNumTurNov integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vTurma text;
    vVagas integer;
    vTipCur varchar;
    vFora text;
    vAlunos integer[] := ARRAY(SELECT DISTINCT a FROM unnest(pCodAlus) a WHERE a IS NOT NULL);
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF btrim(coalesce(pSglUni, '')) <> FnFilialPropria() THEN
        RAISE EXCEPTION 'A pré-matrícula coletiva só pode ser feita na própria unidade.';
    END IF;
    IF pDatValPreMat IS NULL OR pDatValPreMat < current_date THEN
        RAISE EXCEPTION 'Data Inferior à data atual!';
    END IF;
    SELECT T.Num_VagDsp, N.Sgl_Niv || '.' || T.Num_Tur, C.Tip_Cur INTO vVagas, vTurma, vTipCur
      FROM TbTurmas T
      JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv
      JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur
     WHERE T.Num_Per = pNumPerNov AND T.Cod_Cur = pCodCurNov AND T.Num_Niv = pNumNivNov AND T.Num_Tur = pNumTurNov
       AND T.Dat_Can IS NULL
       FOR UPDATE OF T;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'A turma de destino não está cadastrada no período % ou foi cancelada.', pNumPerNov;
    END IF;
    vTurma := vTurma || ', Período ' || split_part(pNumPerNov, '/', 2) || '/' || split_part(pNumPerNov, '/', 1);
    PERFORM 1 FROM TbMatricula M
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = ANY (vAlunos)
       FOR UPDATE;
    SELECT string_agg(a::text, ', ' ORDER BY a) INTO vFora
      FROM unnest(vAlunos) a
     WHERE NOT EXISTS (SELECT 1 FROM TbMatricula M
                        WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv
                          AND M.Num_Tur = pNumTur AND M.Cod_Alu = a AND btrim(M.Flg_Mat) IN ('MP', 'MD')
                          AND coalesce(M.Via_HE, 'N') = 'N' AND btrim(M.Sgl_Uni) = FnFilialPropria())
        OR EXISTS (SELECT 1 FROM TbMatricula M
                    WHERE M.Num_Per = pNumPerNov AND M.Cod_Cur = pCodCurNov AND M.Num_Niv = pNumNivNov
                      AND M.Num_Tur = pNumTurNov AND M.Cod_Alu = a);
    IF vFora IS NOT NULL THEN
        RAISE EXCEPTION 'Pré-matrícula coletiva não efetuada na Turma %: o(s) aluno(s) % não está(ão) matriculado(s) '
                        'na turma atual ou já está(ão) na turma nova.', vTurma, vFora;
    END IF;
    IF coalesce(vTipCur, 'R') <> 'F' AND coalesce(vVagas, 0) < cardinality(vAlunos) THEN
        RAISE EXCEPTION E'Nº de alunos não pode ser maior\r\nque nº de vagas diponíveis\r\nda Turma %.', vTurma;
    END IF;
    INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto,
                             Dat_ValPreMat, Via_HE)
    SELECT pNumPerNov, pCodCurNov, pNumNivNov, pNumTurNov, a, 'F', FnFilialPropria(), 'PM', NULL, pDatValPreMat, 'N'
      FROM unnest(vAlunos) a;
    DELETE FROM TbPMC P
     WHERE P.Num_Per = pNumPer AND P.Cod_Cur = pCodCur AND P.Num_Niv = pNumNiv AND P.Num_Tur = pNumTur
       AND P.Cod_Alu = ANY (vAlunos);
    INSERT INTO TbPMC (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Num_PerNov, Cod_CurNov, Num_NivNov, Num_TurNov)
    SELECT pNumPer, pCodCur, pNumNiv, pNumTur, a, pNumPerNov, pCodCurNov, pNumNivNov, pNumTurNov
      FROM unnest(vAlunos) a;
END
$$;

-- Transfer of an enrolment to another unit (a branch code of TbUnidades other than the own, or "FRQ - " and
-- a franchise name): "TR", closing "TROU", the next branch and one TbTROU row at the server's clock under the
-- connected user. The trigger gives the place back. Returns the transfer's moment.
DROP FUNCTION IF EXISTS dbo.SpTransfOutraUnidade(varchar, integer, integer, integer, integer, varchar, varchar);
CREATE FUNCTION dbo.SpTransfOutraUnidade(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                         pCodAlu integer, pSglUniPro varchar, pNumPerDst varchar)
RETURNS timestamp
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vFlgMat varchar;
    vDestino varchar := btrim(coalesce(pSglUniPro, ''));
    vAgora timestamp := LOCALTIMESTAMP(0);
BEGIN
    IF EhLoginDoSistema(session_user::varchar) THEN
        PERFORM ExigeDireito('MitTROU', 'Usuário sem direito de transferir alunos para outra unidade.');
    END IF;
    vFlgMat := FnTravaMatriculaPropria(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu);
    IF vFlgMat IS NULL OR vFlgMat NOT IN ('MP', 'MD') THEN
        RAISE EXCEPTION 'Somente uma matrícula paga da própria unidade pode ser transferida.';
    END IF;
    IF vDestino LIKE 'FRQ -%' THEN
        IF btrim(substr(vDestino, 7)) = '' OR length(vDestino) > 26 THEN
            RAISE EXCEPTION 'Digite o nome da franquia de destino (até 20 caracteres).';
        END IF;
    ELSIF vDestino = FnFilialPropria()
          OR NOT EXISTS (SELECT 1 FROM TbUnidades U WHERE btrim(U.Sgl_Uni) = vDestino) THEN
        RAISE EXCEPTION 'Selecione a filial de destino.';
    END IF;
    IF coalesce(btrim(pNumPerDst), '') = '' THEN
        RAISE EXCEPTION 'É necessário informar o período destino.';
    END IF;
    UPDATE TbMatricula M SET Flg_Mat = 'TR', Flg_Fec = 'TROU', Sgl_UniPro = vDestino
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu;
    INSERT INTO TbTROU (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Trf, Sgl_UniDst, Cod_Usu, Num_PerDst)
    VALUES (pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu, vAgora, vDestino, UsuarioConectado(), pNumPerDst);
    RETURN vAgora;
END
$$;

-- New validity of a pre-enrolment, only while it is still one.
DROP FUNCTION IF EXISTS dbo.SpAltValPreMat(varchar, integer, integer, integer, integer, date);
CREATE FUNCTION dbo.SpAltValPreMat(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                   pCodAlu integer, pDatValPreMat date)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF pDatValPreMat IS NULL OR pDatValPreMat < current_date THEN
        RAISE EXCEPTION 'Data Inferior à data atual!';
    END IF;
    UPDATE TbMatricula M SET Dat_ValPreMat = pDatValPreMat
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu AND btrim(M.Flg_Mat) = 'PM';
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Esta matrícula não é mais uma pré-matrícula; a validade não foi alterada.';
    END IF;
END
$$;

-- The promotional text of the collective pre-enrolment receipts, on the own branch's parameter row.
DROP FUNCTION IF EXISTS dbo.SpAltMsgPrmPMC(text);
CREATE FUNCTION dbo.SpAltMsgPrmPMC(pMsgPrmPMC text)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF EhLoginDoSistema(session_user::varchar) THEN
        PERFORM ExigeDireito('MitPreMatCol', 'Usuário sem direito de alterar a mensagem promocional.');
    END IF;
    UPDATE TbParametros P SET Msg_PrmPMC = pMsgPrmPMC WHERE btrim(P.Sgl_Uni) = FnFilialPropria();
END
$$;

REVOKE EXECUTE ON FUNCTION dbo.FnTravaMatriculaPropria(varchar, integer, integer, integer, integer) FROM PUBLIC, "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpTransfTurma(varchar, integer, integer, integer, integer, integer, integer, integer,
    integer) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpDelMatricula(varchar, integer, integer, integer, integer, boolean) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpRematricula(varchar, integer, integer, integer, integer) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpInsPacMat(integer, varchar, integer, integer, integer, integer, integer, timestamp,
    boolean) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpDelPacMat(integer, varchar, integer, integer, integer, integer, boolean) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpUpdPMC(varchar, integer, integer, integer, integer[], varchar, date, varchar, integer,
    integer, integer) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpTransfOutraUnidade(varchar, integer, integer, integer, integer, varchar, varchar)
    TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpAltValPreMat(varchar, integer, integer, integer, integer, date) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpAltMsgPrmPMC(text) TO "Usuarios";
