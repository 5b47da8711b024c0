-- Booking of a cash-desk receipt: instalments settled, fees recorded, documents created and the money put in
-- the cashier's bulletin, all in the caller's transaction. Every refusal raises, so nothing is half-written.

-- The status of an enrolment once one of its instalments is written off. A pre-enrolment ("PM") becomes "MP";
-- a regular course's becomes "MD" instead when the student has another period's open financial record
-- (Flg_MatDep "O"), an earlier regular enrolment of the same language without a result ("A"), or both ("AO").
-- The validity of the pre-enrolment is cleared. Any other status stays.
CREATE OR REPLACE FUNCTION dbo.SpStatusAposPagamento(pNumPer varchar, pCodCur integer, pNumNiv integer,
                                                     pNumTur integer, pCodAlu integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vPerLV varchar := coalesce((SELECT NULLIF(btrim(P.sNumPerLV), '') FROM TbParametros P LIMIT 1), '9999/9');
    vRegular boolean;
    vIdioma char(1);
    vDep varchar := '';
BEGIN
    SELECT C.Tip_Cur <> 'F' AND pNumPer <> vPerLV, C.Cod_Idi INTO vRegular, vIdioma
      FROM TbCursos C WHERE C.Cod_Cur = pCodCur;
    IF coalesce(vRegular, true) THEN
        IF EXISTS (SELECT 1 FROM TbMatricula M
                     JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur
                    WHERE M.Cod_Alu = pCodAlu AND M.Num_Per < pNumPer AND M.Num_Per <> vPerLV
                      AND M.Flg_Mat IN ('MP', 'MD') AND coalesce(M.Via_HE, 'N') = 'N' AND M.Flg_Apr IS NULL
                      AND C.Cod_Idi = vIdioma AND C.Tip_Cur <> 'F') THEN
            vDep := 'A';
        END IF;
        IF EXISTS (SELECT 1 FROM TbFF F
                     JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Cur = F.Cod_Cur AND M.Num_Niv = F.Num_Niv
                                       AND M.Num_Tur = F.Num_Tur AND M.Cod_Alu = F.Cod_Alu AND M.Flg_FF = 'A'
                    WHERE F.Cod_Alu = pCodAlu AND F.Num_Per <> pNumPer AND F.Cod_Bxa IS NULL) THEN
            vDep := vDep || 'O';
        END IF;
    END IF;
    UPDATE TbMatricula M
       SET Flg_Mat = CASE WHEN vDep = '' THEN 'MP' ELSE 'MD' END,
           Flg_MatDep = NULLIF(vDep, ''),
           Dat_ValPreMat = NULL
     WHERE M.Num_Per = pNumPer AND M.Cod_Cur = pCodCur AND M.Num_Niv = pNumNiv AND M.Num_Tur = pNumTur
       AND M.Cod_Alu = pCodAlu AND M.Flg_Mat = 'PM'
       AND EXISTS (SELECT 1 FROM TbFF F
                    WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv
                      AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Bxa IS NOT NULL);
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpStatusAposPagamento(varchar, integer, integer, integer, integer) FROM PUBLIC, "Usuarios";

-- The credit account of a cash operation of the branch, resolved through Flg_Mtz; refuses a missing
-- operation or account, naming it.
CREATE OR REPLACE FUNCTION dbo.FnContaCreOperacao(pSglUni varchar, pTipOpe varchar, OUT Num_Cnt varchar,
                                                  OUT Dsc_His varchar, OUT Cod_CFO varchar)
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    vOpe record;
BEGIN
    SELECT O.Num_CntCre, O.Flg_Mtz, O.Dsc_His, O.Cod_CFO INTO vOpe FROM TbOpeCaixa O
     WHERE O.Tip_Ope = pTipOpe ORDER BY O.Cod_Ope LIMIT 1;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'A operação de caixa "%" não está cadastrada; recebimento não efetuado.', pTipOpe;
    END IF;
    IF NULLIF(btrim(vOpe.Num_CntCre), '') IS NULL THEN
        RAISE EXCEPTION 'A operação de caixa "%" não tem conta de crédito; recebimento não efetuado.', pTipOpe;
    END IF;
    IF coalesce(vOpe.Flg_Mtz, 'S') = 'S' THEN
        Num_Cnt := vOpe.Num_CntCre;
    ELSE
        SELECT btrim(U.Cod_Cnt) || '.' || vOpe.Num_CntCre INTO Num_Cnt FROM TbUnidades U WHERE U.Sgl_Uni = pSglUni;
        IF Num_Cnt IS NULL THEN
            RAISE EXCEPTION 'A conta da operação de caixa "%" não pôde ser formada: a filial não tem código contábil.',
                pTipOpe;
        END IF;
    END IF;
    Dsc_His := vOpe.Dsc_His;
    Cod_CFO := vOpe.Cod_CFO;
END
$$;

-- The rows of a JSON array with their keys in lower case, so callers may spell the column names as the tables
-- do and jsonb_to_recordset still finds them.
CREATE OR REPLACE FUNCTION dbo.FnJsonLinhas(pLinhas jsonb)
RETURNS jsonb
LANGUAGE sql IMMUTABLE
AS $$
    SELECT coalesce(jsonb_agg((SELECT jsonb_object_agg(lower(K.k), K.v) FROM jsonb_each(E.e) AS K(k, v))
                              ORDER BY E.n), '[]')
      FROM jsonb_array_elements(coalesce(pLinhas, '[]')) WITH ORDINALITY AS E(e, n)
$$;

-- The basket's instalment and fee rows of a receipt, numbered in the basket's order.
CREATE OR REPLACE FUNCTION dbo.FnLinhasMens(pLinhas jsonb)
RETURNS TABLE (Ord bigint, Num_Per varchar, Cod_Alu integer, Tip_Alu varchar, Nom_Alu varchar, Cod_Cur integer,
               Num_Niv integer, Num_Tur integer, Plano integer, Parcela integer, Vlr_Parc numeric, Vlr_Mul numeric,
               Vlr_Dsc numeric, Vlr_Pgr numeric, Vlr_DebCre numeric, Flg_DebCre varchar, Vlr_TarCob numeric,
               Num_Alt integer)
LANGUAGE sql IMMUTABLE
AS $$
    SELECT row_number() OVER (), J.*
      FROM jsonb_to_recordset(pLinhas) AS J(
           Num_Per varchar, Cod_Alu integer, Tip_Alu varchar, Nom_Alu varchar, Cod_Cur integer, Num_Niv integer,
           Num_Tur integer, Plano integer, Parcela integer, Vlr_Parc numeric, Vlr_Mul numeric, Vlr_Dsc numeric,
           Vlr_Pgr numeric, Vlr_DebCre numeric, Flg_DebCre varchar, Vlr_TarCob numeric, Num_Alt integer)
$$;
CREATE OR REPLACE FUNCTION dbo.FnLinhasTaxa(pLinhas jsonb)
RETURNS TABLE (Ord bigint, Cod_Alu integer, Tip_Alu varchar, Nom_Alu varchar, Qtd integer, Pco_Unit numeric,
               Cod_Tax integer)
LANGUAGE sql IMMUTABLE
AS $$
    SELECT row_number() OVER (), J.*
      FROM jsonb_to_recordset(pLinhas) AS J(
           Cod_Alu integer, Tip_Alu varchar, Nom_Alu varchar, Qtd integer, Pco_Unit numeric, Cod_Tax integer)
$$;

-- The document items of a receipt: instalments (Tipo 0) then fees (1), each with its person ("M:" and the
-- student's code, "O:" and the other person's name), cash operation and fiscal code.
CREATE OR REPLACE FUNCTION dbo.FnItensRecebimento(pMens jsonb, pTaxas jsonb, pPerLV varchar, pCfoRM varchar,
                                                  pCfoRF varchar, pCfoRT varchar)
RETURNS TABLE (Tipo integer, Ord bigint, Tip_Ope varchar, Tip_Alu varchar, Cod_Alu integer, Nom_Alu varchar,
               Pessoa varchar, Cod_CFO varchar)
LANGUAGE sql IMMUTABLE
AS $$
    SELECT I.Tipo, I.Ord, I.Tip_Ope, I.Tip_Alu, CASE WHEN I.Tip_Alu = 'O' THEN -1 ELSE I.Cod_Alu END, I.Nom_Alu,
           CASE WHEN I.Tip_Alu = 'O' THEN 'O:' || coalesce(I.Nom_Alu, '') ELSE 'M:' || I.Cod_Alu END,
           CASE I.Tip_Ope WHEN 'RM' THEN pCfoRM WHEN 'RF' THEN pCfoRF ELSE pCfoRT END
      FROM (SELECT 0 AS Tipo, T.Ord, (CASE WHEN T.Num_Per = pPerLV THEN 'RF' ELSE 'RM' END)::varchar AS Tip_Ope,
                   coalesce(T.Tip_Alu, 'M') AS Tip_Alu, T.Cod_Alu, T.Nom_Alu
              FROM FnLinhasMens(pMens) T
            UNION ALL
            SELECT 1, X.Ord, 'RT', coalesce(X.Tip_Alu, 'M'), X.Cod_Alu, X.Nom_Alu FROM FnLinhasTaxa(pTaxas) X) I
$$;

-- Product rows of a receipt (books and other products, with their stock exits) are booked by the stock
-- side of the cash desk; until it is in place they are refused, so a receipt never leaves them unbooked.
CREATE OR REPLACE FUNCTION dbo.FnRecebeProdutos(pSglUni varchar, pNumBCX integer, pProdutos jsonb)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF jsonb_array_length(coalesce(pProdutos, '[]')) > 0 THEN
        RAISE EXCEPTION 'A venda de produtos ainda não pode ser registrada no recebimento.';
    END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnRecebeProdutos(varchar, integer, jsonb) FROM PUBLIC, "Usuarios";

-- One movement of a receipt in the caller's open bulletin, numbered from the bulletin's counter.
CREATE OR REPLACE FUNCTION dbo.FnMovRecebimento(pSglUni varchar, pNumBCX integer, pTipOpe varchar, pValor numeric,
                                                pCodNF integer, pTipAlu varchar, pCodAlu integer, pNomAlu varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    c record := FnContaCreOperacao(pSglUni, pTipOpe);
BEGIN
    IF pValor = 0 THEN
        RETURN;
    END IF;
    PERFORM SpInsMovBcx(pSglUni, pNumBCX, (SELECT NumAut FROM SpCalculaAutenticacao(pSglUni, pNumBCX)), pTipAlu,
                        pCodNF, pNomAlu, pCodAlu, 0, pValor, c.Dsc_His, c.Num_Cnt, NULL, NULL, 'S', NULL);
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnMovRecebimento(varchar, integer, varchar, numeric, integer, varchar, integer, varchar)
    FROM PUBLIC, "Usuarios";

-- Books one receipt. pCheques holds TbCheques rows (bank data, value, type, status, deposit date; the
-- bulletin and person are the receipt's); pProdutos, pTaxas and pMensalidades the basket's rows with the
-- work-table columns of the cash desk, staged in no table. Returns the documents created, in creation order.
-- pFlgDebCre "C"/"D" records the difference pVlrDebCre as a credit/debit of pCodAluDebCre; "N" ignores it.
-- pRB is kept for the callers and not used.
DROP FUNCTION IF EXISTS dbo.SpRecebeMovCaixa(varchar, varchar, integer, jsonb, jsonb, jsonb, jsonb, varchar, integer,
                                            numeric, integer, varchar);
CREATE FUNCTION dbo.SpRecebeMovCaixa(pNumPer varchar, pSglUni varchar, pNumBCX integer, pCheques jsonb,
                                     pProdutos jsonb, pTaxas jsonb, pMensalidades jsonb, pFlgDebCre varchar,
                                     pCodAluDebCre integer, pVlrDebCre numeric, pCodUsu integer, pRB varchar)
RETURNS TABLE (Cod_NF integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
    vPerLV varchar := coalesce((SELECT NULLIF(btrim(P.sNumPerLV), '') FROM TbParametros P
                                 WHERE P.Sgl_Uni = pSglUni LIMIT 1), '9999/9');
    vAgora timestamp(0) := LOCALTIMESTAMP(0);
    vDocs integer[] := '{}';
    vCodNF integer;
    vNome varchar;
    vMens jsonb := FnJsonLinhas(pMensalidades);
    vTax jsonb := FnJsonLinhas(pTaxas);
    vCfoRM varchar;
    vCfoRF varchar;
    vCfoRT varchar;
    vAjuste numeric := 0;
    vNivel record;
    vOrdAjuste bigint := 0;
    vLin record;
    vDoc record;
    vPes record;
    vMov record;
BEGIN
    IF pCodUsu IS DISTINCT FROM vCodUsu THEN
        RAISE EXCEPTION 'O recebimento só pode ser feito pelo próprio usuário conectado.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM FnTravaBcxDoUsuario(pSglUni, pNumBCX, vCodUsu);
    IF coalesce(pFlgDebCre, 'N') NOT IN ('N', 'C', 'D') THEN
        RAISE EXCEPTION 'Código de acerto inválido: %.', pFlgDebCre;
    END IF;

    PERFORM FnRecebeProdutos(pSglUni, pNumBCX, pProdutos);

    INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Dat_Dep,
                           Cod_Alu, Nom_Alu)
    SELECT pSglUni, pNumBCX, J.Num_Banco, J.Num_Agc, J.Num_Cnt, J.Num_Chq, J.Vlr_Chq, J.Flg_Sta, J.Flg_Tip, J.Dat_Dep,
           J.Cod_Alu, J.Nom_Alu
      FROM jsonb_to_recordset(FnJsonLinhas(pCheques)) AS J(
           Num_Banco varchar, Num_Agc varchar, Num_Cnt varchar, Num_Chq varchar, Vlr_Chq numeric, Flg_Sta varchar,
           Flg_Tip varchar, Dat_Dep date, Cod_Alu integer, Nom_Alu varchar);

    -- Instalments: locked in key order, so two receipts touching the same ones never wait on each other
    -- crosswise; then each is checked on what it holds now.
    PERFORM 1 FROM TbFF F
       JOIN FnLinhasMens(vMens) T ON F.Num_Per = T.Num_Per AND F.Cod_Alu = T.Cod_Alu AND F.Cod_Cur = T.Cod_Cur
                        AND F.Num_Niv = T.Num_Niv AND F.Num_Tur = T.Num_Tur AND F.Pla_Pgto = T.Plano
                        AND F.Num_Par = T.Parcela
      ORDER BY F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par
        FOR UPDATE OF F;
    FOR vLin IN SELECT T.*, F.Cod_Bxa, F.Num_Alt AS AltAtual, F.Pla_Pgto IS NOT NULL AS Existe,
                    A.Nom_Alu AS NomeAluno, Mt.Flg_FF
               FROM FnLinhasMens(vMens) T
               LEFT JOIN TbFF F ON F.Num_Per = T.Num_Per AND F.Cod_Alu = T.Cod_Alu AND F.Cod_Cur = T.Cod_Cur
                               AND F.Num_Niv = T.Num_Niv AND F.Num_Tur = T.Num_Tur AND F.Pla_Pgto = T.Plano
                               AND F.Num_Par = T.Parcela
               LEFT JOIN TbAlunos A ON A.Cod_Alu = T.Cod_Alu
               LEFT JOIN TbMatricula Mt ON Mt.Num_Per = T.Num_Per AND Mt.Cod_Alu = T.Cod_Alu AND Mt.Cod_Cur = T.Cod_Cur
                                       AND Mt.Num_Niv = T.Num_Niv AND Mt.Num_Tur = T.Num_Tur
              ORDER BY T.Num_Per, T.Cod_Alu, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Plano, T.Parcela LOOP
        IF NOT vLin.Existe OR vLin.Cod_Bxa IS NOT NULL THEN
            RAISE EXCEPTION 'A parcela % do aluno % (%) não está mais em aberto: foi baixada ou excluída por outro usuário.',
                vLin.Parcela, coalesce(vLin.NomeAluno, vLin.Nom_Alu), vLin.Cod_Alu USING ERRCODE = 'serialization_failure';
        END IF;
        IF coalesce(vLin.AltAtual, 0) <> coalesce(vLin.Num_Alt, 0) THEN
            RAISE EXCEPTION 'A parcela % do aluno % (%) foi alterada por outro usuário. Refaça a seleção das parcelas.',
                vLin.Parcela, vLin.NomeAluno, vLin.Cod_Alu USING ERRCODE = 'serialization_failure';
        END IF;
        IF vLin.Flg_FF = 'F' THEN
            RAISE EXCEPTION 'A ficha financeira do aluno % (%) está fechada; a parcela % não pode ser recebida.',
                vLin.NomeAluno, vLin.Cod_Alu, vLin.Parcela;
        END IF;
        IF EXISTS (SELECT 1 FROM TbFF F
                    WHERE F.Num_Per = vLin.Num_Per AND F.Cod_Alu = vLin.Cod_Alu AND F.Cod_Cur = vLin.Cod_Cur
                      AND F.Num_Niv = vLin.Num_Niv AND F.Num_Tur = vLin.Num_Tur AND F.Pla_Pgto = vLin.Plano
                      AND F.Num_Par < vLin.Parcela AND F.Cod_Bxa IS NULL
                      AND NOT EXISTS (SELECT 1 FROM FnLinhasMens(vMens) T
                                       WHERE T.Num_Per = F.Num_Per AND T.Cod_Alu = F.Cod_Alu AND T.Cod_Cur = F.Cod_Cur
                                         AND T.Num_Niv = F.Num_Niv AND T.Num_Tur = F.Num_Tur
                                         AND T.Plano = F.Pla_Pgto AND T.Parcela = F.Num_Par)) THEN
            RAISE EXCEPTION 'O aluno % (%) tem parcela anterior à % em aberto; receba as parcelas em ordem.',
                vLin.NomeAluno, vLin.Cod_Alu, vLin.Parcela;
        END IF;
        IF vLin.Vlr_Pgr IS NULL OR coalesce(vLin.Flg_DebCre, 'N') NOT IN ('N', 'C', 'D')
           OR round(vLin.Vlr_Pgr, 2) <> round(coalesce(vLin.Vlr_Parc, 0) - coalesce(vLin.Vlr_Dsc, 0) + coalesce(vLin.Vlr_Mul, 0)
                                           + coalesce(vLin.Vlr_TarCob, 0)
                                           + CASE vLin.Flg_DebCre WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END
                                             * coalesce(vLin.Vlr_DebCre, 0), 2) THEN
            RAISE EXCEPTION 'O valor a receber da parcela % do aluno % (%) não confere com os seus componentes.',
                vLin.Parcela, vLin.NomeAluno, vLin.Cod_Alu;
        END IF;
        IF coalesce(vLin.Flg_DebCre, 'N') IN ('C', 'D') AND coalesce(vLin.Vlr_DebCre, 0) <> 0 THEN
            DELETE FROM TbSaldoDebCre S
             WHERE S.Num_Per = vLin.Num_Per AND S.Cod_Alu = vLin.Cod_Alu AND S.Cod_Cur = vLin.Cod_Cur
               AND S.Num_Niv = vLin.Num_Niv AND S.Flg_DebCre = vLin.Flg_DebCre;
            IF NOT FOUND THEN
                RAISE EXCEPTION 'O saldo de débito/crédito do aluno % (%) mudou desde a seleção. Refaça a seleção das parcelas.',
                    vLin.NomeAluno, vLin.Cod_Alu USING ERRCODE = 'serialization_failure';
            END IF;
        END IF;
        UPDATE TbFF F
           SET Cod_Bxa = 1, Vlr_Par = vLin.Vlr_Parc, Vlr_Mul = vLin.Vlr_Mul, VlrTarCob = vLin.Vlr_TarCob,
               Vlr_DebCre = vLin.Vlr_DebCre, Flg_DebCre = vLin.Flg_DebCre, Vlr_Pgt = vLin.Vlr_Pgr,
               Dat_Pgt = vAgora::date, Dat_HorPgt = vAgora, Num_BCX = pNumBCX, Cod_Usu = vCodUsu,
               Num_Alt = coalesce(F.Num_Alt, 0) + 1
         WHERE F.Num_Per = vLin.Num_Per AND F.Cod_Alu = vLin.Cod_Alu AND F.Cod_Cur = vLin.Cod_Cur AND F.Num_Niv = vLin.Num_Niv
           AND F.Num_Tur = vLin.Num_Tur AND F.Pla_Pgto = vLin.Plano AND F.Num_Par = vLin.Parcela;
    END LOOP;

    FOR vLin IN SELECT DISTINCT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Cod_Alu FROM FnLinhasMens(vMens) T
              ORDER BY 1, 2, 3, 4, 5 LOOP
        PERFORM SpStatusAposPagamento(vLin.Num_Per, vLin.Cod_Cur, vLin.Num_Niv, vLin.Num_Tur, vLin.Cod_Alu);
    END LOOP;

    INSERT INTO TbValorAcuPago AS V (Num_Per, Cod_Alu, Cod_Usu, Vlr_Acu)
    SELECT pNumPer, T.Cod_Alu, vCodUsu, sum(T.Vlr_Pgr) FROM FnLinhasMens(vMens) T GROUP BY T.Cod_Alu ORDER BY T.Cod_Alu
    ON CONFLICT (Num_Per, Cod_Alu) DO UPDATE SET Vlr_Acu = V.Vlr_Acu + EXCLUDED.Vlr_Acu, Cod_Usu = EXCLUDED.Cod_Usu;

    INSERT INTO TbTaxasPagas (Cod_Alu, Cod_Tax, Dat_Pgt, Qtd, Cod_Usu)
    SELECT T.Cod_Alu, T.Cod_Tax, vAgora, T.Qtd, vCodUsu FROM FnLinhasTaxa(vTax) T
     WHERE T.Tip_Alu = 'M' AND T.Cod_Alu > 0 ORDER BY T.Ord;

    -- Documents: one per person and fiscal operation, in the order the persons first appear in the basket.
    IF EXISTS (SELECT 1 FROM FnLinhasMens(vMens) T WHERE T.Num_Per <> vPerLV) THEN
        vCfoRM := (FnContaCreOperacao(pSglUni, 'RM')).Cod_CFO;
    END IF;
    IF EXISTS (SELECT 1 FROM FnLinhasMens(vMens) T WHERE T.Num_Per = vPerLV) THEN
        vCfoRF := (FnContaCreOperacao(pSglUni, 'RF')).Cod_CFO;
    END IF;
    IF jsonb_array_length(vTax) > 0 THEN
        vCfoRT := (FnContaCreOperacao(pSglUni, 'RT')).Cod_CFO;
    END IF;

    IF pFlgDebCre IN ('C', 'D') AND coalesce(pVlrDebCre, 0) <> 0 THEN
        SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Ord INTO vNivel FROM FnLinhasMens(vMens) T
         WHERE T.Cod_Alu = pCodAluDebCre AND coalesce(T.Tip_Alu, 'M') = 'M' ORDER BY T.Ord LIMIT 1;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Impossível lançar na FF: não há parcela do aluno % neste recebimento.', pCodAluDebCre;
        END IF;
        vOrdAjuste := vNivel.Ord;
        vAjuste := round(abs(pVlrDebCre), 2) * CASE pFlgDebCre WHEN 'C' THEN 1 ELSE -1 END;
    END IF;

    FOR vDoc IN SELECT I.Pessoa, I.Cod_CFO, min(I.Cod_Alu) AS Cod_Alu, min(I.Tip_Alu) AS Tip_Alu,
                    min(I.Nom_Alu) AS Nom_Alu, min(I.Tipo * 1000000 + I.Ord) AS Primeiro
               FROM FnItensRecebimento(vMens, vTax, vPerLV, vCfoRM, vCfoRF, vCfoRT) I GROUP BY I.Pessoa, I.Cod_CFO ORDER BY 6, 2 LOOP
        SELECT A.Nom_Alu, A.Num_CPFRes, A.End_Res, A.Bai_Res, A.Cid_Res, A.CEP_Res, A.UF_Res,
               CASE A.Flg_Res WHEN 'P' THEN A.Nom_Pai WHEN 'M' THEN A.Nom_Mae WHEN 'O' THEN A.Nom_Res
                              ELSE A.Nom_Alu END AS Destinatario
          INTO vPes FROM TbAlunos A WHERE A.Cod_Alu = vDoc.Cod_Alu;
        IF vDoc.Tip_Alu <> 'O' AND vPes.Nom_Alu IS NULL THEN
            RAISE EXCEPTION 'Aluno % não encontrado; recebimento não efetuado.', vDoc.Cod_Alu;
        END IF;
        INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, Num_CPFCGCDst, End_Dst, Bai_Dst, Cid_Dst,
                                 CEP_Dst, UF_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Vlr_Prd, Vlr_Ser, Vlr_Tot)
        VALUES (pSglUni, pNumBCX, vDoc.Cod_CFO, NULLIF(vDoc.Cod_Alu, -1),
                left(CASE WHEN vDoc.Tip_Alu = 'O' THEN vDoc.Nom_Alu ELSE coalesce(vPes.Destinatario, vPes.Nom_Alu) END, 50),
                vPes.Num_CPFRes, vPes.End_Res, vPes.Bai_Res, vPes.Cid_Res, vPes.CEP_Res, vPes.UF_Res, vAgora::date, vAgora, 'N', 'S',
                0, 0, 0)
        RETURNING TbNFEmitida.Cod_NF INTO vCodNF;
        vDocs := vDocs || vCodNF;
        vNome := CASE WHEN vDoc.Tip_Alu = 'O' THEN vDoc.Nom_Alu ELSE vPes.Nom_Alu END;

        INSERT INTO TbServicosNFEmi (Cod_NF, Num_Ite, Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par,
                                     Vlr_Des, Cod_Tax, Qtd, Vlr_Tot, Vlr_Mul, Dat_Cri)
        SELECT vCodNF, row_number() OVER (ORDER BY I.Tipo, I.Ord), T.Num_Per, NULLIF(I.Cod_Alu, -1), T.Cod_Cur,
               T.Num_Niv, T.Num_Tur, T.Plano, T.Parcela, T.Vlr_Dsc, X.Cod_Tax, X.Qtd,
               coalesce(T.Vlr_Pgr, X.Qtd * X.Pco_Unit), T.Vlr_Mul, vAgora
          FROM FnItensRecebimento(vMens, vTax, vPerLV, vCfoRM, vCfoRF, vCfoRT) I
          LEFT JOIN FnLinhasMens(vMens) T ON I.Tipo = 0 AND T.Ord = I.Ord
          LEFT JOIN FnLinhasTaxa(vTax) X ON I.Tipo = 1 AND X.Ord = I.Ord
         WHERE I.Pessoa = vDoc.Pessoa AND I.Cod_CFO IS NOT DISTINCT FROM vDoc.Cod_CFO;
        UPDATE TbNFEmitida N
           SET Vlr_Ser = S.Total, Vlr_Tot = S.Total
          FROM (SELECT sum(S.Vlr_Tot) AS Total FROM TbServicosNFEmi S WHERE S.Cod_NF = vCodNF) S
         WHERE N.Cod_NF = vCodNF;

        -- Movements of the document, one per operation: the settled difference goes with the instalments
        -- of the level it was recorded on, so the bulletin holds the money received.
        FOR vMov IN SELECT I.Tip_Ope,
                        sum(coalesce(T.Vlr_Parc, 0) - coalesce(T.Vlr_Dsc, 0)
                            + CASE T.Flg_DebCre WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END
                              * coalesce(T.Vlr_DebCre, 0))
                        + CASE WHEN bool_or(T.Ord = vOrdAjuste) THEN vAjuste ELSE 0 END AS Liquido,
                        sum(coalesce(T.Vlr_Mul, 0)) AS Multas, sum(coalesce(T.Vlr_TarCob, 0)) AS Tarifas
                   FROM FnItensRecebimento(vMens, vTax, vPerLV, vCfoRM, vCfoRF, vCfoRT) I JOIN FnLinhasMens(vMens) T ON I.Tipo = 0 AND T.Ord = I.Ord
                  WHERE I.Pessoa = vDoc.Pessoa AND I.Cod_CFO IS NOT DISTINCT FROM vDoc.Cod_CFO GROUP BY I.Tip_Ope ORDER BY I.Tip_Ope DESC LOOP
            PERFORM FnMovRecebimento(pSglUni, pNumBCX, vMov.Tip_Ope, vMov.Liquido, vCodNF, vDoc.Tip_Alu, NULLIF(vDoc.Cod_Alu, -1), vNome);
            PERFORM FnMovRecebimento(pSglUni, pNumBCX, 'RU', vMov.Multas, vCodNF, vDoc.Tip_Alu, NULLIF(vDoc.Cod_Alu, -1), vNome);
            PERFORM FnMovRecebimento(pSglUni, pNumBCX, 'TB', vMov.Tarifas, vCodNF, vDoc.Tip_Alu, NULLIF(vDoc.Cod_Alu, -1), vNome);
        END LOOP;
        PERFORM FnMovRecebimento(pSglUni, pNumBCX, 'RT', sum(X.Qtd * X.Pco_Unit), vCodNF, vDoc.Tip_Alu, NULLIF(vDoc.Cod_Alu, -1), vNome)
           FROM FnItensRecebimento(vMens, vTax, vPerLV, vCfoRM, vCfoRF, vCfoRT) I JOIN FnLinhasTaxa(vTax) X ON I.Tipo = 1 AND X.Ord = I.Ord
          WHERE I.Pessoa = vDoc.Pessoa AND I.Cod_CFO IS NOT DISTINCT FROM vDoc.Cod_CFO
         HAVING count(*) > 0;
    END LOOP;

    IF vAjuste <> 0 THEN
        INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu)
        VALUES (vNivel.Num_Per, pCodAluDebCre, vNivel.Cod_Cur, vNivel.Num_Niv, vAgora, abs(vAjuste), pFlgDebCre,
                CASE pFlgDebCre WHEN 'C' THEN 'TROCO LANÇADO COMO CRÉDITO NO CAIXA'
                                ELSE 'FALTA DE VALOR LANÇADA COMO DÉBITO NO CAIXA' END, vCodUsu);
    END IF;

    RETURN QUERY SELECT u.c FROM unnest(vDocs) WITH ORDINALITY AS u(c, n) ORDER BY u.n;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpRecebeMovCaixa(varchar, varchar, integer, jsonb, jsonb, jsonb, jsonb, varchar, integer,
                                              numeric, integer, varchar) TO "Usuarios";

-- The settlement columns of an instalment are written only by the server's bookings (receipt, exemptions):
-- program users update every other column.
REVOKE UPDATE ON dbo.TbFF FROM "Usuarios";
GRANT UPDATE (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven, Vlr_Par, Per_Des, Vlr_Mul, Flg_Mul,
              VlrTarCob, Flg_TarCob, Vlr_DebCre, Flg_DebCre, Dat_Dvl, Cod_UsuDvl, Dsc_MotDvl, Num_Alt, Sgl_Uni,
              Flg_DesCPB, Dat_Cri, CodSeqRem, NNumBco, DigNNumBco, NNumDoc, CodSeqRet)
    ON dbo.TbFF TO "Usuarios";
