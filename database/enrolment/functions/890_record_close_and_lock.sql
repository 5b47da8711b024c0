-- Operations on a student's financial record and the lock of an enrolment, each one call in the caller's
-- transaction, with the screen's right checked here.

-- The fine ("MUL", right PanMulta1) or bank-fee ("TAR", the right of a screen holding the financial record) mark
-- of one open instalment: "S" becomes "N", anything else "S". A written-off instalment keeps what it was paid
-- with: nothing changes and false is returned.
DROP FUNCTION IF EXISTS dbo.SpAlternaFlagFF(varchar, integer, integer, integer, integer, integer, integer, varchar);
CREATE FUNCTION dbo.SpAlternaFlagFF(pNumPer varchar, pCodAlu integer, pCodCur integer, pNumNiv integer,
                                    pNumTur integer, pPlaPgto integer, pNumPar integer, pFlag varchar)
RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF pFlag = 'MUL' THEN
        PERFORM ExigeDireito('PanMulta1', 'Usuário sem direito de cancelar ou aplicar multa.');
    ELSIF pFlag = 'TAR' THEN
        -- The bank fee changes what the student owes: the right of a screen that holds the financial record.
        PERFORM ExigeUmDosDireitos(ARRAY['MitOpeFCA', 'MitMatPreMat', 'MitMT', 'MitTROU', 'MitOpeCxa'],
                                   'Usuário sem direito de cancelar ou aplicar tarifa de cobrança.');
    ELSE
        RAISE EXCEPTION 'Marca de parcela desconhecida.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    UPDATE TbFF f
       SET Flg_Mul = CASE WHEN pFlag <> 'MUL' THEN f.Flg_Mul WHEN f.Flg_Mul = 'S' THEN 'N' ELSE 'S' END,
           Flg_TarCob = CASE WHEN pFlag <> 'TAR' THEN f.Flg_TarCob WHEN f.Flg_TarCob = 'S' THEN 'N' ELSE 'S' END
     WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Cur = pCodCur AND f.Num_Niv = pNumNiv
       AND f.Num_Tur = pNumTur AND f.Pla_Pgto = pPlaPgto AND f.Num_Par = pNumPar AND f.Cod_Bxa IS NULL;
    RETURN FOUND;
END
$$;

-- The period as the screens show it: "2026/1" reads "1/2026".
CREATE OR REPLACE FUNCTION dbo.FnPeriodoExibido(pNumPer varchar)
RETURNS varchar
LANGUAGE sql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT split_part(pNumPer, '/', 2) || '/' || split_part(pNumPer, '/', 1)
$$;

-- The financial audit's group close: every open record (own branch, not from the history) of the students the
-- audit lists in group pTipo ('D', 'S', 'O') under "Existentes no Período" becomes "F" at the transaction's
-- time, with no conversion into debits. The enrolments are locked first, then their open instalments, in the
-- receipt's order, as the student's close does, so a receipt running at the same moment either pays first (its
-- instalment stays paid, the record is closed) or finds the record closed. An empty group closes nothing.
CREATE OR REPLACE FUNCTION dbo.FnFechaFFGrupo(pNumPer varchar, pTipo varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vAlunos integer[];
BEGIN
    PERFORM ExigeDireito('MitApgFF', 'Usuário sem direito de fechar as FFs do período.');
    IF pTipo IS NULL OR pTipo NOT IN ('D', 'S', 'O') THEN
        RAISE EXCEPTION 'Grupo de alunos desconhecido.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF pNumPer = (SELECT p.sNumPerLV FROM TbParametros p LIMIT 1) THEN
        RAISE EXCEPTION 'As FFs do Curso Lirvane não são fechadas por grupo.' USING ERRCODE = 'P0001';
    END IF;
    SELECT coalesce(array_agg(g.Cod_Alu), '{}') INTO vAlunos FROM FnGrupoAudFin(pNumPer, pTipo, 0, NULL, NULL, false) g;
    PERFORM 1 FROM TbMatricula m
     WHERE m.Num_Per = pNumPer AND m.Cod_Alu = ANY (vAlunos) AND m.Flg_FF = 'A'
       AND coalesce(m.Via_HE, 'N') = 'N' AND btrim(m.Sgl_Uni) = FnFilialPropria()
     ORDER BY m.Num_Per, m.Cod_Cur, m.Num_Niv, m.Num_Tur, m.Cod_Alu
       FOR UPDATE;
    PERFORM 1 FROM TbFF f
      JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Alu = f.Cod_Alu AND m.Cod_Cur = f.Cod_Cur
                        AND m.Num_Niv = f.Num_Niv AND m.Num_Tur = f.Num_Tur
     WHERE f.Num_Per = pNumPer AND f.Cod_Alu = ANY (vAlunos) AND f.Cod_Bxa IS NULL AND m.Flg_FF = 'A'
       AND coalesce(m.Via_HE, 'N') = 'N' AND btrim(m.Sgl_Uni) = FnFilialPropria()
     ORDER BY f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par
       FOR UPDATE OF f;
    UPDATE TbMatricula m SET Flg_FF = 'F', Dat_FecFF = localtimestamp(0)
     WHERE m.Num_Per = pNumPer AND m.Cod_Alu = ANY (vAlunos) AND m.Flg_FF = 'A'
       AND coalesce(m.Via_HE, 'N') = 'N' AND btrim(m.Sgl_Uni) = FnFilialPropria();
END
$$;

-- Closes the student's record of the period (or of one course and level): his open enrolments there become
-- "F" at the transaction's time. The enrolments are locked first, then their open instalments, in the receipt's
-- order, so a close never deadlocks with a receipt: a receipt that got there first has paid its
-- instalments (they are not converted), one that comes later finds the record closed. With pConverte the
-- amount still due per course and level (value - discount + fine + bank fee; a carried balance stays in
-- TbSaldoDebCre and is not added again) becomes one debit of the student, when it is above 0,00, its
-- justification naming the level cut to its column; each instalment is converted once (TbFFConvertida), so a
-- record reopened and closed again converts none twice.
-- Without a student it is the financial audit's group close (FnFechaFFGrupo). pRB is accepted and ignored.
DROP FUNCTION IF EXISTS dbo.SpFechaFF(varchar, integer, integer, varchar, varchar, integer, boolean);
CREATE FUNCTION dbo.SpFechaFF(pNumPer varchar, pCodCur integer, pNumNiv integer, pRB varchar, pTipo varchar,
                              pCodAlu integer, pConverte boolean DEFAULT false)
RETURNS TABLE (Erro integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vLirvane boolean;
    vTotais jsonb;
    vTotal record;
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF pCodAlu IS NULL THEN
        PERFORM FnFechaFFGrupo(pNumPer, pTipo);
        Erro := 0;
        RETURN NEXT;
        RETURN;
    END IF;
    PERFORM ExigeDireito('MitExcFF', 'Usuário sem direito de fechar a FF.');
    PERFORM 1 FROM TbMatricula m
     WHERE m.Num_Per = pNumPer AND m.Cod_Alu = pCodAlu AND m.Flg_FF = 'A'
       AND (pCodCur IS NULL OR (m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv))
     ORDER BY m.Num_Per, m.Cod_Cur, m.Num_Niv, m.Num_Tur, m.Cod_Alu
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Não há FF aberta deste aluno para fechar.' USING ERRCODE = 'P0001';
    END IF;
    PERFORM 1 FROM TbFF f
      JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Alu = f.Cod_Alu AND m.Cod_Cur = f.Cod_Cur
                        AND m.Num_Niv = f.Num_Niv AND m.Num_Tur = f.Num_Tur
     WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Bxa IS NULL AND m.Flg_FF = 'A'
       AND (pCodCur IS NULL OR (f.Cod_Cur = pCodCur AND f.Num_Niv = pNumNiv))
     ORDER BY f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par
       FOR UPDATE OF f;
    IF pConverte THEN
        WITH Abertas AS (
                 SELECT v.*
                   FROM FnValorParcelaAberta(pNumPer, pCodAlu, true, false) v
                   JOIN TbMatricula m ON m.Num_Per = v.Num_Per AND m.Cod_Alu = v.Cod_Alu AND m.Cod_Cur = v.Cod_Cur
                                     AND m.Num_Niv = v.Num_Niv AND m.Num_Tur = v.Num_Tur AND m.Flg_FF = 'A'
                  WHERE (pCodCur IS NULL OR (v.Cod_Cur = pCodCur AND v.Num_Niv = pNumNiv))
                    AND NOT EXISTS (SELECT 1 FROM TbFFConvertida x
                                     WHERE x.Num_Per = v.Num_Per AND x.Cod_Alu = v.Cod_Alu AND x.Cod_Cur = v.Cod_Cur
                                       AND x.Num_Niv = v.Num_Niv AND x.Num_Tur = v.Num_Tur
                                       AND x.Pla_Pgto = v.Pla_Pgto AND x.Num_Par = v.Num_Par)),
             Marcadas AS (
                 INSERT INTO TbFFConvertida (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Cnv)
                 SELECT a.Num_Per, a.Cod_Alu, a.Cod_Cur, a.Num_Niv, a.Num_Tur, a.Pla_Pgto, a.Num_Par, localtimestamp(0)
                   FROM Abertas a)
        SELECT coalesce(jsonb_agg(jsonb_build_object('cod_cur', t.Cod_Cur, 'num_niv', t.Num_Niv, 'total', t.Total)),
                        '[]')
          INTO vTotais
          FROM (SELECT a.Cod_Cur, a.Num_Niv, sum(a.VlrPagar) AS Total
                  FROM Abertas a
                 GROUP BY a.Cod_Cur, a.Num_Niv) t;
    END IF;
    UPDATE TbMatricula m SET Flg_FF = 'F', Dat_FecFF = localtimestamp(0)
     WHERE m.Num_Per = pNumPer AND m.Cod_Alu = pCodAlu AND m.Flg_FF = 'A'
       AND (pCodCur IS NULL OR (m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv));
    vLirvane := pNumPer = (SELECT p.sNumPerLV FROM TbParametros p LIMIT 1);
    FOR vTotal IN SELECT t.Cod_Cur, t.Num_Niv, t.Total, n.Sgl_Niv
                    FROM jsonb_to_recordset(coalesce(vTotais, '[]')) AS t (Cod_Cur smallint, Num_Niv smallint, Total numeric)
                    JOIN TbNiveis n ON n.Cod_Cur = t.Cod_Cur AND n.Num_Niv = t.Num_Niv
                   WHERE t.Total > 0
                   ORDER BY n.Ord_Seq, t.Cod_Cur, t.Num_Niv LOOP
        INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus,
                                 Cod_Usu)
        VALUES (pNumPer, pCodAlu, vTotal.Cod_Cur, vTotal.Num_Niv, localtimestamp(0), vTotal.Total, 'D',
                FnCabeNaColuna(CASE WHEN vLirvane THEN 'PARCELA(S) NÃO PAGA(S) NO NÍVEL ' || btrim(vTotal.Sgl_Niv)
                                    ELSE 'PARCELA(S) NÃO PAGA(S). PER. ' || FnPeriodoExibido(pNumPer) || ' NÍV. '
                                         || btrim(vTotal.Sgl_Niv) END,
                               'TbDebCrePer', 'Dsc_Jus'),
                UsuarioConectado());
    END LOOP;
    Erro := 0;
    RETURN NEXT;
END
$$;

-- Whether locking this enrolment needs a new base in the student's chain: no other enrolment of his in the
-- period outside "MT"/"TR", a chain of three or more, the student its base, and a base without the discount
-- (Flg_DesPar "N").
DROP FUNCTION IF EXISTS dbo.FnTrancamentoPedeBase(varchar, integer, integer, integer, integer);
CREATE FUNCTION dbo.FnTrancamentoPedeBase(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                          pCodAlu integer)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT coalesce((SELECT p.Flg_DesPar FROM TbParametros p LIMIT 1), 'N') = 'N'
   AND NOT EXISTS (SELECT 1 FROM TbMatricula m
                    WHERE m.Num_Per = pNumPer AND m.Cod_Alu = pCodAlu
                      AND (m.Cod_Cur, m.Num_Niv, m.Num_Tur) IS DISTINCT FROM (pCodCur::smallint, pNumNiv::smallint, pNumTur::smallint)
                      AND btrim(coalesce(m.Flg_Mat, '')) NOT IN ('MT', 'TR'))
   AND EXISTS (SELECT 1 FROM TbCPB c
                WHERE c.Num_Per = pNumPer AND c.Cod_Alu = pCodAlu AND c.Flg_Bas = 'S'
                  AND (SELECT count(*) FROM FnCadeiaCPB(c.Num_CDA)) >= 3)
$$;

-- Locks an enrolment ("MP" only): the lock record at the server's clock and by the caller, the status "MT",
-- and, when the student has no other active enrolment in the period, his chain taken apart as far as the lock
-- requires: a chain of one or two loses every share and discount; in a longer one only the student's member
-- does, and when he was the base under Flg_DesPar "N" the base passes to pNovoBase (refused without one), the
-- old base getting nothing. The place goes back through the enrolment trigger.
DROP FUNCTION IF EXISTS dbo.SpTrancaMatricula(varchar, integer, integer, integer, integer, timestamp, varchar, varchar,
                                              varchar, integer, integer);
CREATE FUNCTION dbo.SpTrancaMatricula(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                      pCodAlu integer, pDatUltAul timestamp, pFlgJtf varchar, pDscMot varchar,
                                      pFlgSld varchar, pCodUsu integer, pNovoBase integer)
RETURNS TABLE (Erro integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vStatus varchar;
    vPedeBase boolean;
    vMembro TbCPB;
    vCadeia TbCadeia;
    vElo record;
    vMembros integer;
BEGIN
    PERFORM ExigeDireito('MitMT', 'Usuário sem direito de trancar matrículas.');
    PERFORM FnExigeUsuarioConectado(pCodUsu);
    vStatus := FnTravaMatriculaPropria(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu);
    IF vStatus IS DISTINCT FROM 'MP' THEN
        RAISE EXCEPTION 'Somente matrícula com status MP pode ser trancada.' USING ERRCODE = 'P0001';
    END IF;
    vPedeBase := FnTrancamentoPedeBase(pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu);
    INSERT INTO TbFTM (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra, Dat_UltAul, Flg_Jtf, Dsc_Mot, Flg_Sld,
                       Cod_Usu)
    VALUES (pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu, date_trunc('second', clock_timestamp()), pDatUltAul,
            CASE WHEN pFlgJtf = 'O' THEN 'O' ELSE 'A' END, nullif(upper(left(btrim(pDscMot), 80)), ''),
            CASE WHEN pFlgSld = 'N' THEN 'N' ELSE 'S' END, pCodUsu);
    UPDATE TbMatricula m SET Flg_Mat = 'MT', Flg_Fec = 'MT'
     WHERE m.Num_Per = pNumPer AND m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv AND m.Num_Tur = pNumTur
       AND m.Cod_Alu = pCodAlu;
    IF EXISTS (SELECT 1 FROM TbMatricula m
                WHERE m.Num_Per = pNumPer AND m.Cod_Alu = pCodAlu AND btrim(coalesce(m.Flg_Mat, '')) NOT IN ('MT', 'TR')) THEN
        Erro := 0;
        RETURN NEXT;
        RETURN;
    END IF;
    SELECT * INTO vMembro FROM TbCPB c WHERE c.Num_Per = pNumPer AND c.Cod_Alu = pCodAlu;
    IF FOUND THEN
        vCadeia := FnTravaCadeia(vMembro.Num_CDA);
        SELECT count(*) INTO vMembros FROM FnCadeiaCPB(vCadeia.Num_CDA);
        IF vMembros <= 2 THEN
            FOR vElo IN SELECT e.Num_Per, e.Num_CPB FROM FnCadeiaCPB(vCadeia.Num_CDA) e ORDER BY e.Ordem LOOP
                PERFORM FnZeraMembroCPB(vElo.Num_Per, vElo.Num_CPB);
            END LOOP;
        ELSE
            PERFORM FnZeraMembroCPB(vMembro.Num_Per, vMembro.Num_CPB);
            IF vPedeBase THEN
                IF pNovoBase IS NULL THEN
                    RAISE EXCEPTION 'É necessário definir novo base.' USING ERRCODE = 'P0001';
                END IF;
                PERFORM FnTrocaBase(vCadeia, pNovoBase, false);
            END IF;
        END IF;
    END IF;
    Erro := 0;
    RETURN NEXT;
END
$$;

REVOKE EXECUTE ON FUNCTION dbo.FnPeriodoExibido(varchar) FROM PUBLIC;
REVOKE EXECUTE ON FUNCTION dbo.FnFechaFFGrupo(varchar, varchar) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.FnPeriodoExibido(varchar) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpAlternaFlagFF(varchar, integer, integer, integer, integer, integer, integer, varchar)
    TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpFechaFF(varchar, integer, integer, varchar, varchar, integer, boolean) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.FnTrancamentoPedeBase(varchar, integer, integer, integer, integer) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpTrancaMatricula(varchar, integer, integer, integer, integer, timestamp, varchar,
                                                varchar, varchar, integer, integer) TO "Usuarios";
