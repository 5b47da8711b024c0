-- The relatives' discount chains (TbCadeia, TbCPB). Every operation checks the chain screen's right, works all
-- or nothing in the caller's transaction and locks the chain row before it reads or relinks the members, so two
-- workstations on one chain follow one another. @RB is accepted and ignored; Erro is 0 whenever they return.

-- The members of a chain in chain order: from its first member along Num_CPBPro, stopping at 0, at a missing
-- row or at a member already reached.
DROP FUNCTION IF EXISTS dbo.FnCadeiaCPB(integer);
CREATE FUNCTION dbo.FnCadeiaCPB(pNumCDA integer)
RETURNS TABLE (Ordem integer, Num_Per varchar, Num_CPB integer, Num_CDA integer, Cod_Usu integer, Nom_Usu varchar,
               Sgl_Uni char(3), Cod_Alu integer, Nom_Alu varchar, Gra_Par varchar, Per_Des numeric, Flg_Bas char(1),
               Num_CPBPro integer)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
WITH RECURSIVE Elo (Ordem, Num_CPB, Proximo, Vistos) AS (
    SELECT 1, c.Num_CPB, c.Num_CPBPro, ARRAY[c.Num_CPB]
      FROM TbCadeia d
      JOIN TbCPB c ON c.Num_CDA = d.Num_CDA AND c.Num_CPB = d.Num_CPBPri
     WHERE d.Num_CDA = pNumCDA
    UNION ALL
    SELECT e.Ordem + 1, c.Num_CPB, c.Num_CPBPro, e.Vistos || c.Num_CPB
      FROM Elo e
      JOIN TbCPB c ON c.Num_CDA = pNumCDA AND c.Num_CPB = e.Proximo
     WHERE coalesce(e.Proximo, 0) <> 0 AND NOT c.Num_CPB = ANY (e.Vistos))
SELECT e.Ordem, c.Num_Per, c.Num_CPB, c.Num_CDA, c.Cod_Usu, u.Nom_Usu, c.Sgl_Uni, c.Cod_Alu, c.Nom_Alu, c.Gra_Par,
       c.Per_Des, c.Flg_Bas, c.Num_CPBPro
  FROM Elo e
  JOIN TbCPB c ON c.Num_CDA = pNumCDA AND c.Num_CPB = e.Num_CPB
  LEFT JOIN TbUsuarios u ON u.Cod_Usu = c.Cod_Usu
 ORDER BY e.Ordem
$$;

-- The branch's relatives' scholarship: refused when the branch has none.
CREATE OR REPLACE FUNCTION dbo.FnParametrosCPB(OUT DesPar numeric, OUT FlgDesPar char(1))
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vBolPar char(1);
BEGIN
    SELECT coalesce(p.Des_Par, 0), coalesce(p.Flg_DesPar, 'N'), coalesce(p.Flg_BolPar, 'N')
      INTO DesPar, FlgDesPar, vBolPar FROM TbParametros p LIMIT 1;
    IF coalesce(vBolPar, 'N') = 'N' THEN
        RAISE EXCEPTION 'Filial Não possui Bolsa de Parentes.' USING ERRCODE = 'P0001';
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION dbo.FnExigeDireitoCPB()
RETURNS void
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT ExigeDireito('MitOpeCPB', 'Usuário sem direito de operar a CPB.')
$$;

-- Takes the chain discount out of the student's marked open instalments of the period (one class, or all).
CREATE OR REPLACE FUNCTION dbo.FnRetiraMarcaCPB(pNumPer varchar, pCodAlu integer, pCodCur integer DEFAULT NULL,
                                                pNumNiv integer DEFAULT NULL, pNumTur integer DEFAULT NULL)
RETURNS void
LANGUAGE sql
SET search_path = dbo, public, pg_temp
AS $$
    UPDATE TbFF f SET Flg_DesCPB = 'N'
     WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Bxa IS NULL AND f.Flg_DesCPB = 'S'
       AND (pCodCur IS NULL OR (f.Cod_Cur = pCodCur AND f.Num_Niv = pNumNiv AND f.Num_Tur = pNumTur));
    SELECT FnAplicaDescontoFF(pNumPer, pCodAlu);
$$;

-- A member's share set to 0 and his discounts taken out.
CREATE OR REPLACE FUNCTION dbo.FnZeraMembroCPB(pNumPer varchar, pNumCPB integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodAlu integer;
BEGIN
    UPDATE TbCPB c SET Per_Des = 0 WHERE c.Num_Per = pNumPer AND c.Num_CPB = pNumCPB RETURNING c.Cod_Alu INTO vCodAlu;
    IF vCodAlu IS NOT NULL THEN
        PERFORM FnRetiraMarcaCPB(pNumPer, vCodAlu);
    END IF;
END
$$;

-- The chain row locked; refused when the chain does not exist.
CREATE OR REPLACE FUNCTION dbo.FnTravaCadeia(pNumCDA integer)
RETURNS TbCadeia
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCadeia TbCadeia;
BEGIN
    SELECT * INTO vCadeia FROM TbCadeia d WHERE d.Num_CDA = pNumCDA FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Cadeia de parentes não encontrada.' USING ERRCODE = 'no_data_found';
    END IF;
    RETURN vCadeia;
END
$$;

-- Links the student to a relative: appended at the end of the relative's chain when the relative is a member,
-- else a new chain with the relative first and base, then the student.
DROP FUNCTION IF EXISTS dbo.SpInsCPB(varchar, integer, integer, varchar, varchar, integer, varchar, varchar, varchar,
                                     integer);
CREATE FUNCTION dbo.SpInsCPB(pNumPer varchar, pNumCPBParente integer, pCodAluParente integer,
                             pNomAluParente varchar, pSglUniParente varchar, pCodAlu integer, pNomAlu varchar,
                             pSglUni varchar, pParentesco varchar, pCodUsu integer)
RETURNS TABLE (Erro integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vPar record;
    vPropria varchar := FnFilialPropria();
    vParente TbCPB;
    vCadeia TbCadeia;
    vUltimo integer;
    vNumCPB integer;
    vNumCPBPar integer;
BEGIN
    PERFORM FnExigeDireitoCPB();
    PERFORM FnExigeUsuarioConectado(pCodUsu);
    SELECT * INTO vPar FROM FnParametrosCPB();
    IF pCodAlu IS NULL THEN
        RAISE EXCEPTION 'Aluno não informado.' USING ERRCODE = 'P0001';
    END IF;
    IF pCodAluParente = pCodAlu THEN
        RAISE EXCEPTION 'Aluno não pode ser parente dele mesmo !' USING ERRCODE = 'P0001';
    END IF;
    IF coalesce(btrim(pNomAluParente), '') = '' THEN
        RAISE EXCEPTION E'Campo obrigatório não preenchido:\n\rNome do Parente' USING ERRCODE = 'P0001';
    END IF;
    IF coalesce(btrim(pParentesco), '') = '' THEN
        RAISE EXCEPTION E'Campo obrigatório não preenchido:\n\rParentesco' USING ERRCODE = 'P0001';
    END IF;
    IF EXISTS (SELECT 1 FROM TbCPB c WHERE c.Num_Per = pNumPer AND c.Cod_Alu = pCodAlu) THEN
        RAISE EXCEPTION 'Aluno já pertence a uma cadeia de parentes neste período.' USING ERRCODE = 'unique_violation';
    END IF;
    IF pCodAluParente IS NOT NULL AND btrim(coalesce(pSglUniParente, '')) = vPropria
       AND NOT EXISTS (SELECT 1 FROM TbMatricula m
                        WHERE m.Num_Per = pNumPer AND m.Cod_Alu = pCodAluParente
                          AND btrim(m.Flg_Mat) IN ('PM', 'MP', 'MD')) THEN
        RAISE EXCEPTION '%', CASE WHEN pNumPer = (SELECT p.sNumPerLV FROM TbParametros p LIMIT 1)
                                  THEN 'Parente não tem nenhuma matrícula no curso Lirvane.'
                                  ELSE 'Parente não tem nenhuma matrícula neste período !' END
            USING ERRCODE = 'P0001';
    END IF;

    IF pNumCPBParente IS NOT NULL THEN
        SELECT * INTO vParente FROM TbCPB c WHERE c.Num_Per = pNumPer AND c.Num_CPB = pNumCPBParente;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Parente não encontrado nas cadeias do período.' USING ERRCODE = 'no_data_found';
        END IF;
    ELSIF pCodAluParente IS NOT NULL THEN
        SELECT * INTO vParente FROM TbCPB c WHERE c.Num_Per = pNumPer AND c.Cod_Alu = pCodAluParente;
    END IF;

    BEGIN
        vNumCPB := FnProximaSequencia('NUM_CPB');
        IF vParente.Num_CPB IS NOT NULL THEN
            vCadeia := FnTravaCadeia(vParente.Num_CDA);
            SELECT e.Num_CPB INTO vUltimo FROM FnCadeiaCPB(vCadeia.Num_CDA) e ORDER BY e.Ordem DESC LIMIT 1;
            INSERT INTO TbCPB (Num_Per, Num_CPB, Num_CDA, Num_CPBPro, Cod_Alu, Nom_Alu, Sgl_Uni, Gra_Par, Per_Des,
                               Flg_Bas, Cod_Usu, Dat_Cri)
            VALUES (pNumPer, vNumCPB, vCadeia.Num_CDA, 0, pCodAlu, left(btrim(pNomAlu), 50), pSglUni,
                    upper(left(btrim(pParentesco), 40)), vPar.DesPar, 'N', pCodUsu, date_trunc('second', clock_timestamp()));
            UPDATE TbCPB c SET Num_CPBPro = vNumCPB WHERE c.Num_CDA = vCadeia.Num_CDA AND c.Num_CPB = vUltimo;
        ELSE
            vCadeia.Num_CDA := FnProximaSequencia('NUM_CDA');
            vNumCPBPar := FnProximaSequencia('NUM_CPB');
            INSERT INTO TbCadeia (Num_CDA, Num_CPBPri, Num_CPBBas) VALUES (vCadeia.Num_CDA, vNumCPBPar, vNumCPBPar);
            INSERT INTO TbCPB (Num_Per, Num_CPB, Num_CDA, Num_CPBPro, Cod_Alu, Nom_Alu, Sgl_Uni, Gra_Par, Per_Des,
                               Flg_Bas, Cod_Usu, Dat_Cri)
            VALUES (pNumPer, vNumCPBPar, vCadeia.Num_CDA, vNumCPB, pCodAluParente, upper(left(btrim(pNomAluParente), 50)),
                    nullif(btrim(coalesce(pSglUniParente, '')), ''), NULL,
                    CASE WHEN vPar.FlgDesPar = 'S' THEN vPar.DesPar ELSE 0 END, 'S', pCodUsu,
                    date_trunc('second', clock_timestamp())),
                   (pNumPer, vNumCPB, vCadeia.Num_CDA, 0, pCodAlu, left(btrim(pNomAlu), 50), pSglUni,
                    upper(left(btrim(pParentesco), 40)), vPar.DesPar, 'N', pCodUsu,
                    date_trunc('second', clock_timestamp()));
        END IF;
    EXCEPTION WHEN unique_violation THEN
        RAISE EXCEPTION 'Aluno já pertence a uma cadeia de parentes neste período.' USING ERRCODE = 'unique_violation';
    END;
    Erro := 0;
    RETURN NEXT;
END
$$;

-- Marks for the chain discount the open instalments of the student's own-branch enrolments ("PM", "MP", "MD",
-- Via_HE "N", open record) of one class (null: all), for a member with a share above 0; refused when those
-- enrolments' records are all closed. The share itself is the member's: pPerDes and pFlgDesCPB are the
-- screens' and change nothing.
DROP FUNCTION IF EXISTS dbo.SpInsDesFF(varchar, integer, integer, integer, integer, numeric, varchar, boolean);
CREATE FUNCTION dbo.SpInsDesFF(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer, pCodAlu integer,
                               pPerDes numeric, pFlgDesCPB varchar, pRB boolean, OUT Erro integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vAbertas integer;
    vFechadas integer;
BEGIN
    PERFORM FnExigeDireitoCPB();
    IF NOT EXISTS (SELECT 1 FROM TbCPB c WHERE c.Num_Per = pNumPer AND c.Cod_Alu = pCodAlu AND c.Per_Des > 0) THEN
        RAISE EXCEPTION 'Aluno sem desconto CPB na cadeia de parentes deste período.' USING ERRCODE = 'P0001';
    END IF;
    -- The enrolments asked for are locked before their instalments, as a record's close locks them: a record
    -- closed meanwhile refuses, so that the chain entry or base change of the same transaction is not kept with
    -- a share and no discount.
    SELECT count(*) FILTER (WHERE m.Flg_FF = 'A'), count(*) FILTER (WHERE m.Flg_FF IS DISTINCT FROM 'A')
      INTO vAbertas, vFechadas
      FROM (SELECT x.Flg_FF FROM TbMatricula x
             WHERE x.Num_Per = pNumPer AND x.Cod_Alu = pCodAlu AND btrim(x.Flg_Mat) IN ('PM', 'MP', 'MD')
               AND coalesce(x.Via_HE, 'N') = 'N' AND btrim(x.Sgl_Uni) = FnFilialPropria()
               AND (pCodCur IS NULL OR (x.Cod_Cur = pCodCur AND x.Num_Niv = pNumNiv AND x.Num_Tur = pNumTur))
             ORDER BY x.Num_Per, x.Cod_Cur, x.Num_Niv, x.Num_Tur, x.Cod_Alu
               FOR UPDATE) m;
    IF vAbertas = 0 AND vFechadas > 0 THEN
        RAISE EXCEPTION 'A FF do aluno foi fechada: o desconto CPB não pode ser concedido. Consulte a FF novamente.'
            USING ERRCODE = 'P0001';
    END IF;
    UPDATE TbFF f SET Flg_DesCPB = 'S'
      FROM TbMatricula m
     WHERE m.Num_Per = pNumPer AND m.Cod_Alu = pCodAlu AND btrim(m.Flg_Mat) IN ('PM', 'MP', 'MD')
       AND coalesce(m.Via_HE, 'N') = 'N' AND m.Flg_FF = 'A' AND btrim(m.Sgl_Uni) = FnFilialPropria()
       AND (pCodCur IS NULL OR (m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv AND m.Num_Tur = pNumTur))
       AND f.Num_Per = m.Num_Per AND f.Cod_Alu = m.Cod_Alu AND f.Cod_Cur = m.Cod_Cur AND f.Num_Niv = m.Num_Niv
       AND f.Num_Tur = m.Num_Tur AND f.Cod_Bxa IS NULL AND f.Flg_DesCPB IS DISTINCT FROM 'S';
    PERFORM FnAplicaDescontoFF(pNumPer, pCodAlu);
    Erro := 0;
END
$$;

-- Unmarks every marked open instalment of the student in the period (or one class), whatever its enrolment's
-- status.
DROP FUNCTION IF EXISTS dbo.SpDelDesFF(varchar, integer, integer, integer, integer, numeric, varchar, boolean);
CREATE FUNCTION dbo.SpDelDesFF(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer, pCodAlu integer,
                               pPerDes numeric, pFlgDesCPB varchar, pRB boolean, OUT Erro integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM FnExigeDireitoCPB();
    PERFORM FnRetiraMarcaCPB(pNumPer, pCodAlu, pCodCur, pNumNiv, pNumTur);
    Erro := 0;
END
$$;

-- Removes a member: the links go round it (predecessor, first, base). Under Flg_DesPar "N" the base is refused
-- (another must become base first); under "S" the base passes to the first remaining member. A chain left
-- with one member is dissolved. The members who leave lose their marked discounts.
DROP FUNCTION IF EXISTS dbo.SpDelCPB(integer, boolean);
CREATE FUNCTION dbo.SpDelCPB(pNumCPB integer, pRB boolean, OUT Erro integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vPar record;
    vNumCDA integer;
    vMembro TbCPB;
    vCadeia TbCadeia;
    vAnterior integer;
    vResto TbCPB;
    vRestantes integer;
BEGIN
    PERFORM FnExigeDireitoCPB();
    SELECT * INTO vPar FROM FnParametrosCPB();
    SELECT c.Num_CDA INTO vNumCDA FROM TbCPB c WHERE c.Num_CPB = pNumCPB;
    IF vNumCDA IS NOT NULL THEN
        vCadeia := FnTravaCadeia(vNumCDA);
        SELECT * INTO vMembro FROM TbCPB c WHERE c.Num_CDA = vNumCDA AND c.Num_CPB = pNumCPB;
    END IF;
    IF vMembro.Num_CPB IS NULL THEN
        RAISE EXCEPTION 'Membro da cadeia de parentes não encontrado.' USING ERRCODE = 'no_data_found';
    END IF;
    IF vMembro.Flg_Bas = 'S' AND vPar.FlgDesPar = 'N' THEN
        RAISE EXCEPTION 'Antes de excluir o base atual, escolha um novo parente base.' USING ERRCODE = 'P0001';
    END IF;
    SELECT e.Num_CPB INTO vAnterior FROM FnCadeiaCPB(vCadeia.Num_CDA) e WHERE e.Num_CPBPro = pNumCPB LIMIT 1;
    UPDATE TbCPB c SET Num_CPBPro = coalesce(vMembro.Num_CPBPro, 0)
     WHERE c.Num_CDA = vCadeia.Num_CDA AND c.Num_CPB = vAnterior;
    IF vCadeia.Num_CPBPri = pNumCPB THEN
        vCadeia.Num_CPBPri := nullif(vMembro.Num_CPBPro, 0);
    END IF;
    DELETE FROM TbCPB c WHERE c.Num_CDA = vCadeia.Num_CDA AND c.Num_CPB = pNumCPB;
    IF vMembro.Cod_Alu IS NOT NULL THEN
        PERFORM FnRetiraMarcaCPB(vMembro.Num_Per, vMembro.Cod_Alu);
    END IF;
    IF vCadeia.Num_CPBBas = pNumCPB THEN
        vCadeia.Num_CPBBas := vCadeia.Num_CPBPri;
        UPDATE TbCPB c SET Flg_Bas = 'S' WHERE c.Num_CDA = vCadeia.Num_CDA AND c.Num_CPB = vCadeia.Num_CPBPri;
    END IF;
    SELECT count(*) INTO vRestantes FROM FnCadeiaCPB(vCadeia.Num_CDA);
    IF vRestantes <= 1 THEN
        FOR vResto IN DELETE FROM TbCPB c WHERE c.Num_CDA = vCadeia.Num_CDA RETURNING * LOOP
            IF vResto.Cod_Alu IS NOT NULL THEN
                PERFORM FnRetiraMarcaCPB(vResto.Num_Per, vResto.Cod_Alu);
            END IF;
        END LOOP;
        DELETE FROM TbCadeia d WHERE d.Num_CDA = vCadeia.Num_CDA;
    ELSE
        UPDATE TbCadeia d SET Num_CPBPri = vCadeia.Num_CPBPri, Num_CPBBas = vCadeia.Num_CPBBas
         WHERE d.Num_CDA = vCadeia.Num_CDA;
    END IF;
    Erro := 0;
END
$$;

-- The base change of a chain locked by the caller: the new base carries no share and loses its discounts; the
-- old one gets the branch's share when pComDesconto, else none.
CREATE OR REPLACE FUNCTION dbo.FnTrocaBase(pCadeia TbCadeia, pNovo integer, pComDesconto boolean)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vPar record;
    vNovo TbCPB;
BEGIN
    SELECT * INTO vPar FROM FnParametrosCPB();
    SELECT * INTO vNovo FROM TbCPB c WHERE c.Num_CDA = pCadeia.Num_CDA AND c.Num_CPB = pNovo;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'O novo base não pertence a esta cadeia.' USING ERRCODE = 'P0001';
    END IF;
    IF pNovo = pCadeia.Num_CPBBas THEN
        RAISE EXCEPTION 'Este aluno já é base.' USING ERRCODE = 'P0001';
    END IF;
    UPDATE TbCPB c SET Flg_Bas = 'N', Per_Des = CASE WHEN pComDesconto THEN vPar.DesPar ELSE 0 END
     WHERE c.Num_CDA = pCadeia.Num_CDA AND c.Num_CPB = pCadeia.Num_CPBBas;
    UPDATE TbCPB c SET Flg_Bas = 'S', Per_Des = 0 WHERE c.Num_CDA = pCadeia.Num_CDA AND c.Num_CPB = pNovo;
    IF vNovo.Cod_Alu IS NOT NULL THEN
        PERFORM FnRetiraMarcaCPB(vNovo.Num_Per, vNovo.Cod_Alu);
    END IF;
    UPDATE TbCadeia d SET Num_CPBBas = pNovo WHERE d.Num_CDA = pCadeia.Num_CDA;
END
$$;

DROP FUNCTION IF EXISTS dbo.SpTrocaBase(integer, integer, integer, boolean, boolean);
CREATE FUNCTION dbo.SpTrocaBase(pCPBBaseAtual integer, pCPBBaseNovo integer, pNumCda integer, pFlgDes boolean,
                                pRB boolean, OUT Erro integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCadeia TbCadeia;
BEGIN
    PERFORM FnExigeDireitoCPB();
    vCadeia := FnTravaCadeia(pNumCda);
    IF vCadeia.Num_CPBBas IS DISTINCT FROM pCPBBaseAtual THEN
        RAISE EXCEPTION 'O base atual da cadeia mudou; consulte a cadeia novamente.' USING ERRCODE = 'P0001';
    END IF;
    PERFORM FnTrocaBase(vCadeia, pCPBBaseNovo, coalesce(pFlgDes, false));
    Erro := 0;
END
$$;

REVOKE EXECUTE ON FUNCTION dbo.FnRetiraMarcaCPB(varchar, integer, integer, integer, integer) FROM PUBLIC;
REVOKE EXECUTE ON FUNCTION dbo.FnZeraMembroCPB(varchar, integer) FROM PUBLIC;
REVOKE EXECUTE ON FUNCTION dbo.FnTrocaBase(TbCadeia, integer, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.FnCadeiaCPB(integer) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpInsCPB(varchar, integer, integer, varchar, varchar, integer, varchar, varchar, varchar,
                                       integer) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpInsDesFF(varchar, integer, integer, integer, integer, numeric, varchar, boolean)
    TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpDelDesFF(varchar, integer, integer, integer, integer, numeric, varchar, boolean)
    TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpDelCPB(integer, boolean) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpTrocaBase(integer, integer, integer, boolean, boolean) TO "Usuarios";
