-- Refunds of what the cash desk received and documented: monthly fees, books, other products and fees, booked
-- in the caller's open bulletin with their document, in the caller's transaction.

-- The refund's items as the screen sends them: the document and the kind's key (an instalment, a product or a
-- fee) with the quantity, numbers as JSON numbers.
DROP FUNCTION IF EXISTS dbo.FnItensDevolucao(jsonb);
CREATE FUNCTION dbo.FnItensDevolucao(pItens jsonb)
RETURNS TABLE (Ord bigint, Cod_NF integer, Cod_Cur integer, Num_Niv integer, Num_Tur integer, Pla_Pgto integer,
               Num_Par integer, Cod_Tax integer, Qtd numeric, Cod_Prd varchar, Qtd_Prd numeric)
LANGUAGE sql IMMUTABLE
AS $$
    SELECT E.n, J."Cod_NF", J."Cod_Cur", J."Num_Niv", J."Num_Tur", J."Pla_Pgto", J."Num_Par", J."Cod_Tax", J."Qtd",
           J."Cod_Prd", J."Qtd_Prd"
      FROM jsonb_array_elements(coalesce(pItens, '[]')) WITH ORDINALITY AS E(e, n)
     CROSS JOIN LATERAL jsonb_to_record(E.e) AS J(
           "Cod_NF" integer, "Cod_Cur" integer, "Num_Niv" integer, "Num_Tur" integer, "Pla_Pgto" integer,
           "Num_Par" integer, "Cod_Tax" integer, "Qtd" numeric, "Cod_Prd" varchar, "Qtd_Prd" numeric)
$$;

-- The refund's items carry numbers FnItensDevolucao reads, each in its range.
CREATE OR REPLACE FUNCTION dbo.FnExigeItensDevolucao(pItens jsonb)
RETURNS void
LANGUAGE sql STABLE
AS $$
    SELECT dbo.ExigeCamposDasLinhas(pItens, '{"Cod_NF": "integer", "Cod_Cur": "integer", "Num_Niv": "integer",
                                    "Num_Tur": "integer", "Pla_Pgto": "integer", "Num_Par": "integer", "Cod_Tax": "integer",
                                    "Qtd": "numeric", "Qtd_Prd": "numeric"}', 'devolução não efetuada')
$$;

-- What a paid instalment gives back when refunded, as the refund list shows it: its value and fine, less the
-- discount of its document line, plus the debit or less the credit it settled (the bank fee stays).
CREATE OR REPLACE FUNCTION dbo.FnValorParcelaPaga(pVlrPar numeric, pVlrMul numeric, pVlrDes numeric, pFlgDebCre varchar,
                                                  pVlrDebCre numeric)
RETURNS numeric
LANGUAGE sql IMMUTABLE
AS $$
    SELECT coalesce(pVlrPar, 0) + coalesce(pVlrMul, 0) - coalesce(pVlrDes, 0)
           + CASE pFlgDebCre WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END * coalesce(pVlrDebCre, 0)
$$;

-- A quantity as the documents show it ("1,500").
CREATE OR REPLACE FUNCTION dbo.FnTextoQuantidade(pQtd numeric)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
    SELECT replace(to_char(pQtd, 'FM99999990.000'), '.', ',')
$$;

-- A student's carried balance on a level grows by pValor (credits positive), valued as the debit/credit entries
-- value it: a percentage of today's integral value, summed with the balance the level already holds.
CREATE OR REPLACE FUNCTION dbo.FnDevolveSaldoDebCre(pNumPer varchar, pCodAlu integer, pCodCur integer,
                                                    pNumNiv integer, pValor numeric)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vInt numeric;
    vSaldo numeric;
    vPer numeric;
BEGIN
    SELECT p.VlrInt INTO vInt FROM FnPrecoParcela(pNumPer, pCodCur, pNumNiv, NULL, pCodAlu, 1) p;
    IF coalesce(vInt, 0) <= 0 THEN
        RAISE EXCEPTION 'Nível sem valor integral no período; o saldo de débito/crédito do aluno % não pôde ser '
                        'devolvido.', pCodAlu;
    END IF;
    SELECT round(vInt * S.Per_DebCreAcu / 100, 2) * CASE S.Flg_DebCre WHEN 'D' THEN -1 ELSE 1 END INTO vSaldo
      FROM TbSaldoDebCre S
     WHERE S.Num_Per = pNumPer AND S.Cod_Alu = pCodAlu AND S.Cod_Cur = pCodCur AND S.Num_Niv = pNumNiv
       FOR UPDATE;
    vSaldo := coalesce(vSaldo, 0) + pValor;
    vPer := round(abs(vSaldo) * 100 / vInt, 10);
    IF vPer = 0 THEN
        DELETE FROM TbSaldoDebCre S
         WHERE S.Num_Per = pNumPer AND S.Cod_Alu = pCodAlu AND S.Cod_Cur = pCodCur AND S.Num_Niv = pNumNiv;
    ELSE
        INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu)
        VALUES (pNumPer, pCodAlu, pCodCur, pNumNiv, CASE WHEN vSaldo < 0 THEN 'D' ELSE 'C' END, vPer)
        ON CONFLICT (Num_Per, Cod_Alu, Cod_Cur, Num_Niv)
        DO UPDATE SET Flg_DebCre = EXCLUDED.Flg_DebCre, Per_DebCreAcu = EXCLUDED.Per_DebCreAcu;
    END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDevolveSaldoDebCre(varchar, integer, integer, integer, numeric) FROM PUBLIC, "Usuarios";

-- The document lines a refund names, each with its document, its instalment (monthly fees) and what the
-- refund must find: on a receipt document (pCFORec, not a settlement's) of the branch and the person, of the
-- kind, not yet refunded; an instalment still written off at the desk, on an open record, refunded from the
-- last one paid at the desk downwards without a gap; the line's whole quantity. Falha 0 when it may be refunded;
-- Valor is what goes back.
DROP FUNCTION IF EXISTS dbo.FnLinhasDevolucao(varchar, varchar, integer, varchar, varchar, jsonb);
CREATE FUNCTION dbo.FnLinhasDevolucao(pSglUni varchar, pTipo varchar, pCodAlu integer, pNomAlu varchar,
                                      pCFORec varchar, pItens jsonb)
RETURNS SETOF dbo.TpLinhaDevolucao
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    WITH Par AS (SELECT coalesce(NULLIF(btrim(min(P.sNumPerLV)), ''), '9999/9') AS PerLV FROM TbParametros P),
    I AS (SELECT * FROM FnItensDevolucao(pItens)),
    L AS (
        SELECT I.Ord, I.Cod_NF, coalesce(S.Num_Ite, 0) AS Num_Ite, P.Cod_Prd, N.Dat_Emi,
               S.Num_Per, coalesce(S.Cod_Alu, N.Cod_Alu) AS Cod_Alu, S.Cod_Cur, S.Num_Niv, S.Num_Tur, S.Pla_Pgto,
               S.Num_Par, S.Cod_Tax, coalesce(S.Qtd::numeric, P.Qtd_Prd, 1) AS QtdLinha,
               coalesce(I.Qtd, I.Qtd_Prd, CASE WHEN pTipo IN ('DM', 'DF') THEN 1 END) AS QtdItem,
               coalesce(S.Qtd_Dvl, P.Qtd_Dvl, 0) AS QtdDvl, coalesce(S.Vlr_Tot, P.Vlr_Tot) AS VlrTot,
               S.Vlr_Des, N.Dat_Cri, F.Cod_Bxa, F.Vlr_Par, F.Vlr_Mul, F.Vlr_DebCre, F.Flg_DebCre, M.Flg_FF,
               (N.Cod_NF IS NOT NULL AND btrim(N.Sgl_Uni) = btrim(pSglUni) AND N.Cod_CFO IS NOT DISTINCT FROM pCFORec
                AND coalesce(N.Org_Doc, '') <> 'LiqSaldo'
                AND CASE WHEN pCodAlu IS NOT NULL THEN N.Cod_Alu = pCodAlu
                         ELSE N.Cod_Alu IS NULL AND N.Nom_Dst = pNomAlu END
                AND CASE pTipo WHEN 'DM' THEN S.Cod_Cur IS NOT NULL AND S.Num_Per <> Par.PerLV
                               WHEN 'DF' THEN S.Cod_Cur IS NOT NULL AND S.Num_Per = Par.PerLV
                               WHEN 'DT' THEN S.Cod_Tax IS NOT NULL
                               WHEN 'DL' THEN R.Flg_TipPrd IN ('L', 'C')
                               ELSE R.Flg_TipPrd = 'O' END) AS Confere,
               count(*) OVER (PARTITION BY I.Cod_NF, S.Num_Ite, P.Cod_Prd) AS Vezes
          FROM I CROSS JOIN Par
          LEFT JOIN TbNFEmitida N ON N.Cod_NF = I.Cod_NF
          LEFT JOIN TbServicosNFEmi S ON pTipo IN ('DM', 'DF', 'DT') AND S.Cod_NF = I.Cod_NF
                                     AND (CASE WHEN pTipo = 'DT' THEN S.Cod_Tax = I.Cod_Tax
                                               ELSE S.Cod_Cur = I.Cod_Cur AND S.Num_Niv = I.Num_Niv
                                                    AND S.Num_Tur = I.Num_Tur AND S.Pla_Pgto = I.Pla_Pgto
                                                    AND S.Num_Par = I.Num_Par END)
          LEFT JOIN TbProdutosNFEmi P ON pTipo IN ('DL', 'DP') AND P.Cod_NF = I.Cod_NF AND P.Cod_Prd = I.Cod_Prd
          LEFT JOIN TbProdutos R ON R.Cod_Prd = P.Cod_Prd
          LEFT JOIN TbFF F ON F.Num_Per = S.Num_Per AND F.Cod_Alu = S.Cod_Alu AND F.Cod_Cur = S.Cod_Cur
                          AND F.Num_Niv = S.Num_Niv AND F.Num_Tur = S.Num_Tur AND F.Pla_Pgto = S.Pla_Pgto
                          AND F.Num_Par = S.Num_Par
          LEFT JOIN TbMatricula M ON M.Num_Per = S.Num_Per AND M.Cod_Alu = S.Cod_Alu AND M.Cod_Cur = S.Cod_Cur
                                 AND M.Num_Niv = S.Num_Niv AND M.Num_Tur = S.Num_Tur)
    SELECT L.Ord, L.Cod_NF, L.Num_Ite, L.Cod_Prd, L.Dat_Emi,
           CASE WHEN L.Vezes > 1 THEN 1
                WHEN NOT coalesce(L.Confere, false) THEN 2
                WHEN pTipo IN ('DM', 'DF') AND L.Cod_Bxa IS NULL THEN 3
                WHEN L.QtdDvl <> 0 THEN 4
                WHEN pTipo IN ('DM', 'DF') AND L.Cod_Bxa <> 1 THEN 5
                WHEN pTipo IN ('DM', 'DF') AND L.Flg_FF IS DISTINCT FROM 'A' THEN 6
                WHEN pTipo IN ('DM', 'DF') AND G.Num_Par IS NOT NULL THEN 7
                WHEN L.QtdItem IS DISTINCT FROM L.QtdLinha THEN 8
                WHEN pTipo IN ('DL', 'DP') AND L.QtdLinha <> trunc(L.QtdLinha) THEN 9
                ELSE 0 END,
           L.Num_Per, L.Cod_Alu, L.Cod_Cur, L.Num_Niv, L.Num_Tur, L.Pla_Pgto, L.Num_Par, L.Cod_Tax, L.QtdLinha,
           CASE WHEN pTipo IN ('DM', 'DF')
                THEN FnValorParcelaPaga(L.Vlr_Par, L.Vlr_Mul, L.Vlr_Des, L.Flg_DebCre, L.Vlr_DebCre)
                ELSE coalesce(L.VlrTot, 0) END,
           L.Vlr_Des, L.Vlr_Mul, L.Vlr_DebCre, L.Flg_DebCre, L.Dat_Cri, G.Num_Par
      FROM L
      -- The lowest instalment above this one still written off at the desk and not in the refund: a gap.
      LEFT JOIN LATERAL (
           SELECT min(g.Num_Par) AS Num_Par FROM TbFF g
            WHERE pTipo IN ('DM', 'DF') AND g.Num_Per = L.Num_Per AND g.Cod_Alu = L.Cod_Alu AND g.Cod_Cur = L.Cod_Cur
              AND g.Num_Niv = L.Num_Niv AND g.Num_Tur = L.Num_Tur AND g.Pla_Pgto = L.Pla_Pgto
              AND g.Num_Par > L.Num_Par AND g.Cod_Bxa = 1
              AND NOT EXISTS (SELECT 1 FROM L o WHERE o.Num_Per = g.Num_Per AND o.Cod_Alu = g.Cod_Alu
                                                 AND o.Cod_Cur = g.Cod_Cur AND o.Num_Niv = g.Num_Niv
                                                 AND o.Num_Tur = g.Num_Tur AND o.Pla_Pgto = g.Pla_Pgto
                                                 AND o.Num_Par = g.Num_Par)
           HAVING min(g.Num_Par) IS NOT NULL) G ON true
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnLinhasDevolucao(varchar, varchar, integer, varchar, varchar, jsonb)
    FROM PUBLIC, "Usuarios";

-- What of each refunded instalment its receipt did not take in money. A receipt short of its total leaves the
-- shortfall as the student's debit (the document's total less the credits its movements booked), on the level of
-- its first instalment; that shortfall is laid on the document's instalments from the last one down, as they are
-- refunded, so that no refund of its lines pays out more than the receipt took. Retido is what a line keeps back,
-- with the level it goes back to. A document without movements of its own took no money: all of it is kept back.
CREATE OR REPLACE FUNCTION dbo.FnFaltaRetidaDevolucao(pLinhas jsonb)
RETURNS TABLE (Ord bigint, Retido numeric, Num_Per varchar, Cod_Alu integer, Cod_Cur smallint, Num_Niv smallint)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    WITH L AS (SELECT * FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, pLinhas) L WHERE L.Num_Par IS NOT NULL),
    Falta AS (
        SELECT N.Cod_NF, greatest(N.Vlr_Tot - coalesce((SELECT sum(M.Vlr_Cre) FROM TbMovBcx M WHERE M.Cod_NF = N.Cod_NF),
                                                       0), 0) AS Valor
          FROM TbNFEmitida N WHERE N.Cod_NF IN (SELECT L.Cod_NF FROM L)),
    -- Each instalment line of those documents with what the lines refunded before it (the later ones) total.
    Antes AS (
        SELECT S.Cod_NF, S.Num_Ite,
               coalesce(sum(S.Vlr_Tot) OVER (PARTITION BY S.Cod_NF
                                             ORDER BY S.Num_Per DESC, S.Cod_Cur DESC, S.Num_Niv DESC, S.Num_Tur DESC,
                                                      S.Pla_Pgto DESC, S.Num_Par DESC
                                             ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS Valor
          FROM TbServicosNFEmi S
         WHERE S.Cod_NF IN (SELECT F.Cod_NF FROM Falta F WHERE F.Valor > 0) AND S.Num_Par IS NOT NULL)
    SELECT L.Ord, least(L.Valor, F.Valor - A.Valor), N.Num_Per, N.Cod_Alu, N.Cod_Cur, N.Num_Niv
      FROM L
      JOIN Falta F ON F.Cod_NF = L.Cod_NF
      JOIN Antes A ON A.Cod_NF = L.Cod_NF AND A.Num_Ite = L.Num_Ite
     CROSS JOIN LATERAL (SELECT S.Num_Per, S.Cod_Alu, S.Cod_Cur, S.Num_Niv FROM TbServicosNFEmi S
                          WHERE S.Cod_NF = L.Cod_NF AND S.Num_Par IS NOT NULL ORDER BY S.Num_Ite LIMIT 1) N
     WHERE F.Valor > A.Valor
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnFaltaRetidaDevolucao(jsonb) FROM PUBLIC, "Usuarios";

-- The cheques that paid the receipts of a refund's documents (a person's, of the branch) and that the branch still
-- holds: a pre-dated cheque waiting in the pre-dated control, not sent to the bank; a cheque still to deposit in
-- the refund's own bulletin pNumBCX (NoLivro: its book counts it). A receipt's cheques are written with its
-- documents, in its bulletin at its moment. Keys as the cheque functions name them.
CREATE OR REPLACE FUNCTION dbo.FnChequesDevolucao(pSglUni varchar, pNumBCX integer, pCodAlu integer, pNomAlu varchar,
                                                  pItens jsonb)
RETURNS TABLE (Chave jsonb, Num_Chq varchar, Vlr_Chq numeric, Flg_Tip varchar, Dat_Dep date, NoLivro boolean)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT DISTINCT jsonb_build_object('num_bcx', C.Num_BCX, 'banco', C.Num_Banco, 'agencia', C.Num_Agc,
                                       'conta', C.Num_Cnt, 'cheque', C.Num_Chq),
           C.Num_Chq, C.Vlr_Chq, C.Flg_Tip::varchar, C.Dat_Dep, C.Flg_Sta = 'A'
      FROM TbNFEmitida N
      JOIN TbCheques C ON C.Sgl_Uni = N.Sgl_Uni AND C.Num_BCX = N.Num_BCX AND C.Dat_Cri = N.Dat_Cri
     WHERE N.Cod_NF IN (SELECT I.Cod_NF FROM FnItensDevolucao(pItens) I)
       AND btrim(N.Sgl_Uni) = btrim(pSglUni)
       AND CASE WHEN pCodAlu IS NOT NULL THEN N.Cod_Alu = pCodAlu ELSE N.Cod_Alu IS NULL AND N.Nom_Dst = pNomAlu END
       AND ((C.Flg_Tip = 'P' AND C.Flg_Sta = 'D' AND C.Dat_ChqPreEnvBco IS NULL AND C.Cod_NFDvl IS NULL)
            OR (C.Flg_Tip IN ('N', 'P') AND C.Flg_Sta = 'A' AND C.Num_BCX = pNumBCX))
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnChequesDevolucao(varchar, integer, integer, varchar, jsonb) FROM PUBLIC, "Usuarios";

-- A list of cheque keys as comparable text, one per cheque.
CREATE OR REPLACE FUNCTION dbo.FnTextoChavesCheques(pCheques jsonb)
RETURNS SETOF text
LANGUAGE sql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT format('%s|%s|%s|%s|%s', (K ->> 'num_bcx')::integer, K ->> 'banco', K ->> 'agencia', K ->> 'conta',
                  K ->> 'cheque')
      FROM FnChavesCheques(pCheques) K
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnTextoChavesCheques(jsonb) FROM PUBLIC, "Usuarios";

-- Hands back to the payer the cheques of a refund the branch still holds (FnChequesDevolucao), locked and exactly
-- those the user confirmed (pCheques), worth no more than the refund's total pTotal: one still in the bulletin's
-- book leaves it (deleted, as the refund's debit takes its value out of the book); a pre-dated one leaves the
-- pre-dated control with the refund's document pCodNF. Returns what they are worth outside the book: the part of
-- the refund not paid in cash.
CREATE OR REPLACE FUNCTION dbo.FnDevolveChequesDevolucao(pSglUni varchar, pNumBCX integer, pCodAlu integer,
                                                         pNomAlu varchar, pItens jsonb, pCheques jsonb, pTotal numeric,
                                                         pCodNF integer)
RETURNS numeric
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChq record;
BEGIN
    PERFORM 1 FROM TbCheques C
      JOIN FnChequesDevolucao(pSglUni, pNumBCX, pCodAlu, pNomAlu, pItens) H
        ON C.Sgl_Uni = pSglUni AND C.Num_BCX = (H.Chave ->> 'num_bcx')::integer AND C.Num_Banco = H.Chave ->> 'banco'
       AND C.Num_Agc = H.Chave ->> 'agencia' AND C.Num_Cnt = H.Chave ->> 'conta' AND C.Num_Chq = H.Chave ->> 'cheque'
     ORDER BY C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq
       FOR UPDATE OF C;
    SELECT coalesce(jsonb_agg(H.Chave), '[]') AS Chaves, coalesce(sum(H.Vlr_Chq), 0) AS Valor,
           coalesce(sum(H.Vlr_Chq) FILTER (WHERE NOT H.NoLivro), 0) AS ForaDoLivro,
           string_agg(H.Num_Chq, ', ' ORDER BY H.Num_Chq) AS Numeros
      INTO vChq
      FROM FnChequesDevolucao(pSglUni, pNumBCX, pCodAlu, pNomAlu, pItens) H;
    IF EXISTS (SELECT FnTextoChavesCheques(vChq.Chaves) EXCEPT SELECT FnTextoChavesCheques(pCheques))
       OR EXISTS (SELECT FnTextoChavesCheques(pCheques) EXCEPT SELECT FnTextoChavesCheques(vChq.Chaves)) THEN
        RAISE EXCEPTION '%', CASE WHEN vChq.Numeros IS NULL
            THEN 'Os cheques indicados não estão mais com a filial; a devolução não foi feita. Tente de novo.'
            ELSE format('Este recebimento foi pago com cheque(s) que a filial ainda guarda (nº %s, %s): eles são '
                        'devolvidos no lugar do dinheiro. Confirme a devolução dos cheques.', vChq.Numeros,
                        FnTextoValor(vChq.Valor)) END;
    END IF;
    IF vChq.Valor > pTotal THEN
        RAISE EXCEPTION 'Os cheques nº %, que a filial ainda guarda, valem %, mais que esta devolução (%): devolva com '
                        'eles todos os itens que pagaram.', vChq.Numeros, FnTextoValor(vChq.Valor), FnTextoValor(pTotal);
    END IF;
    DELETE FROM TbCheques C
     USING FnChequesDevolucao(pSglUni, pNumBCX, pCodAlu, pNomAlu, pItens) H
     WHERE H.NoLivro AND C.Sgl_Uni = pSglUni AND C.Num_BCX = (H.Chave ->> 'num_bcx')::integer
       AND C.Num_Banco = H.Chave ->> 'banco' AND C.Num_Agc = H.Chave ->> 'agencia' AND C.Num_Cnt = H.Chave ->> 'conta'
       AND C.Num_Chq = H.Chave ->> 'cheque';
    UPDATE TbCheques C SET Cod_NFDvl = pCodNF
      FROM FnChequesDevolucao(pSglUni, pNumBCX, pCodAlu, pNomAlu, pItens) H
     WHERE NOT H.NoLivro AND C.Sgl_Uni = pSglUni AND C.Num_BCX = (H.Chave ->> 'num_bcx')::integer
       AND C.Num_Banco = H.Chave ->> 'banco' AND C.Num_Agc = H.Chave ->> 'agencia' AND C.Num_Cnt = H.Chave ->> 'conta'
       AND C.Num_Chq = H.Chave ->> 'cheque';
    RETURN vChq.ForaDoLivro;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDevolveChequesDevolucao(varchar, integer, integer, varchar, jsonb, jsonb, numeric,
                                                         integer) FROM PUBLIC, "Usuarios";

-- Writes one refund of a person and kind SpOpeCaixa accepted, on bulletin pNumBCX of pSglUni (locked by the
-- caller) by user pCodUsu at pAgora, documents of days before it only when pOutroDia. The lines are locked in key
-- order (with their instalments) and checked again; every line is left refunded (Qtd_Dvl); an instalment opens
-- again in this bulletin with the reason, the balance it consumed back on its level and the amount paid in the
-- current period lowered, paying out no shortfall its receipt left as a debit (FnFaltaRetidaDevolucao); a fee
-- paid is forgotten; a product goes back to the stock it left. One document of the refund's operation and one
-- debit of its total less the cheques it hands back from outside the book (FnDevolveChequesDevolucao, pCheques
-- the ones the user confirmed), paid from the drawer's cash; returns the document's code.
DROP FUNCTION IF EXISTS dbo.FnGravaDevolucao(varchar, integer, integer, varchar, varchar, jsonb, integer, varchar,
                                             boolean, timestamp);
DROP FUNCTION IF EXISTS dbo.FnGravaDevolucao(varchar, integer, integer, varchar, varchar, jsonb, integer, varchar,
                                             boolean, timestamp, jsonb);
CREATE FUNCTION dbo.FnGravaDevolucao(pSglUni varchar, pNumBCX integer, pCodAlu integer, pNomAlu varchar,
                                     pTipoOperacao varchar, pItens jsonb, pCodUsu integer, pDscMotDvl varchar,
                                     pOutroDia boolean, pAgora timestamp, pCheques jsonb DEFAULT NULL)
RETURNS integer
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vMens boolean := pTipoOperacao IN ('DM', 'DF');
    vCFORec varchar;
    vOpe record;
    vNome varchar;
    vLinhas jsonb;
    vLin record;
    vPerAtu varchar;
    vDoCaixa boolean;
    vTotal numeric;
    vEmDinheiro numeric;
    vMov integer;
    CodNFNova integer;
BEGIN
    SELECT O.Cod_CFO INTO vCFORec FROM TbOpeCaixa O
     WHERE O.Tip_Ope = CASE pTipoOperacao WHEN 'DM' THEN 'RM' ELSE 'R' || substr(pTipoOperacao, 2, 1) END
     ORDER BY O.Cod_Ope LIMIT 1;
    vOpe := FnOperacaoCaixa(pSglUni, pTipoOperacao, true);

    -- The lines, then in key order their instalments' enrolments, each with its instalments (as a receipt takes
    -- them): of two refunds of one line the second waits and then finds it refunded (its instalment open again); a
    -- receipt of the same enrolment waits for the refund or is waited for.
    IF pTipoOperacao IN ('DL', 'DP') THEN
        PERFORM 1 FROM TbProdutosNFEmi P JOIN FnItensDevolucao(pItens) I ON I.Cod_NF = P.Cod_NF AND I.Cod_Prd = P.Cod_Prd
         ORDER BY P.Cod_NF, P.Cod_Prd FOR UPDATE OF P;
    ELSE
        PERFORM 1 FROM TbServicosNFEmi S JOIN FnItensDevolucao(pItens) I ON I.Cod_NF = S.Cod_NF
           AND (S.Cod_Tax = I.Cod_Tax OR (S.Cod_Cur = I.Cod_Cur AND S.Num_Niv = I.Num_Niv AND S.Num_Tur = I.Num_Tur
                                          AND S.Pla_Pgto = I.Pla_Pgto AND S.Num_Par = I.Num_Par))
         ORDER BY S.Cod_NF, S.Num_Ite FOR UPDATE OF S;
        PERFORM 1 FROM TbMatricula Mt
          JOIN TbFF F ON F.Num_Per = Mt.Num_Per AND F.Cod_Alu = Mt.Cod_Alu AND F.Cod_Cur = Mt.Cod_Cur
                     AND F.Num_Niv = Mt.Num_Niv AND F.Num_Tur = Mt.Num_Tur
          JOIN TbServicosNFEmi S ON S.Num_Per = F.Num_Per AND S.Cod_Alu = F.Cod_Alu AND S.Cod_Cur = F.Cod_Cur
                                AND S.Num_Niv = F.Num_Niv AND S.Num_Tur = F.Num_Tur AND S.Pla_Pgto = F.Pla_Pgto
                                AND S.Num_Par = F.Num_Par
          JOIN FnItensDevolucao(pItens) I ON I.Cod_NF = S.Cod_NF AND S.Cod_Cur = I.Cod_Cur AND S.Num_Niv = I.Num_Niv
                                         AND S.Num_Tur = I.Num_Tur AND S.Pla_Pgto = I.Pla_Pgto AND S.Num_Par = I.Num_Par
         WHERE vMens
         ORDER BY Mt.Num_Per, Mt.Cod_Cur, Mt.Num_Niv, Mt.Num_Tur, Mt.Cod_Alu, F.Pla_Pgto, F.Num_Par
           FOR NO KEY UPDATE OF Mt FOR UPDATE OF F;
    END IF;

    SELECT jsonb_agg(to_jsonb(L) ORDER BY L.Ord) INTO vLinhas
      FROM FnLinhasDevolucao(pSglUni, pTipoOperacao, pCodAlu, pNomAlu, vCFORec, pItens) L;
    SELECT L.*, A.Nom_Alu INTO vLin
      FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L
      LEFT JOIN TbAlunos A ON A.Cod_Alu = L.Cod_Alu
     WHERE L.Falha <> 0 ORDER BY L.Ord LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION '%', CASE vLin.Falha
            WHEN 1 THEN format('O item %s do documento %s está mais de uma vez nesta devolução.',
                               coalesce(vLin.Cod_Prd, vLin.Num_Ite::text), vLin.Cod_NF)
            WHEN 2 THEN format('O item %s do documento %s não é um recebimento desta pessoa, deste tipo, nesta filial.',
                               coalesce(vLin.Cod_Prd, NULLIF(vLin.Num_Ite, 0)::text, '?'), vLin.Cod_NF)
            WHEN 3 THEN format('A parcela %s do aluno %s (%s) está em aberto: já foi devolvida por outro usuário.',
                               vLin.Num_Par, vLin.Nom_Alu, vLin.Cod_Alu)
            WHEN 4 THEN format('O item %s do documento %s já foi devolvido.',
                               coalesce(vLin.Cod_Prd, vLin.Num_Ite::text), vLin.Cod_NF)
            WHEN 5 THEN format('A parcela %s do aluno %s (%s) não foi recebida no caixa e não pode ser devolvida aqui.',
                               vLin.Num_Par, vLin.Nom_Alu, vLin.Cod_Alu)
            WHEN 6 THEN format('A ficha financeira do aluno %s (%s) está fechada; a parcela %s não pode ser devolvida.',
                               vLin.Nom_Alu, vLin.Cod_Alu, vLin.Num_Par)
            WHEN 7 THEN format('A parcela %s do aluno %s (%s) só pode ser devolvida depois da parcela %s: devolva a '
                               'partir da última parcela paga.', vLin.Num_Par, vLin.Nom_Alu, vLin.Cod_Alu, vLin.Acima)
            WHEN 8 THEN format('O item %s do documento %s é devolvido por inteiro (quantidade %s).',
                               coalesce(vLin.Cod_Prd, vLin.Num_Ite::text), vLin.Cod_NF, FnTextoQuantidade(vLin.Qtd))
            ELSE format('A quantidade %s do produto %s não é inteira e não pode voltar ao estoque.',
                        FnTextoQuantidade(vLin.Qtd), vLin.Cod_Prd) END;
    END IF;
    IF EXISTS (SELECT 1 FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L
                WHERE L.Dat_Emi IS DISTINCT FROM pAgora::date)
       AND NOT pOutroDia THEN
        RAISE EXCEPTION 'Você não tem permissão para efetuar devoluções de valores recebidos num dia anterior ao atual.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;

    UPDATE TbServicosNFEmi S SET Qtd_Dvl = L.Qtd
      FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L
     WHERE pTipoOperacao NOT IN ('DL', 'DP') AND S.Cod_NF = L.Cod_NF AND S.Num_Ite = L.Num_Ite;
    UPDATE TbProdutosNFEmi P SET Qtd_Dvl = L.Qtd
      FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L
     WHERE pTipoOperacao IN ('DL', 'DP') AND P.Cod_NF = L.Cod_NF AND P.Cod_Prd = L.Cod_Prd;

    IF vMens THEN
        UPDATE TbFF F
           SET Cod_Bxa = NULL, Vlr_Pgt = NULL, Dat_Pgt = NULL, Dat_HorPgt = NULL, Cod_Usu = NULL,
               Vlr_DebCre = NULL, Flg_DebCre = NULL, Num_BCX = pNumBCX, Dat_Dvl = pAgora::date,
               Cod_UsuDvl = pCodUsu, Dsc_MotDvl = left(NULLIF(btrim(pDscMotDvl), ''), 50),
               Num_Alt = coalesce(F.Num_Alt, 0) + 1
          FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L
         WHERE F.Num_Per = L.Num_Per AND F.Cod_Alu = L.Cod_Alu AND F.Cod_Cur = L.Cod_Cur AND F.Num_Niv = L.Num_Niv
           AND F.Num_Tur = L.Num_Tur AND F.Pla_Pgto = L.Pla_Pgto AND F.Num_Par = L.Num_Par;
        -- A debit or credit the instalments consumed goes back to its level.
        FOR vLin IN SELECT L.Num_Per, L.Cod_Alu, L.Cod_Cur, L.Num_Niv,
                           sum(CASE L.Flg_DebCre WHEN 'C' THEN 1 ELSE -1 END * L.Vlr_DebCre) AS Valor
                      FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L
                     WHERE coalesce(L.Vlr_DebCre, 0) <> 0 AND L.Flg_DebCre IN ('C', 'D')
                     GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4 LOOP
            PERFORM FnDevolveSaldoDebCre(vLin.Num_Per, vLin.Cod_Alu, vLin.Cod_Cur, vLin.Num_Niv, vLin.Valor);
        END LOOP;
        SELECT P.Num_PerAtu INTO vPerAtu FROM TbParametros P LIMIT 1;
        UPDATE TbValorAcuPago V
           SET Vlr_Acu = greatest(V.Vlr_Acu - (SELECT sum(L.Valor)
                                                 FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L), 0),
               Cod_Usu = pCodUsu
         WHERE V.Num_Per = vPerAtu AND V.Cod_Alu = pCodAlu;
        -- What the receipt left as a debit is not paid out: it goes back to its level, cancelling that debit.
        FOR vLin IN SELECT R.Num_Per, R.Cod_Alu, R.Cod_Cur, R.Num_Niv, sum(R.Retido) AS Valor
                      FROM FnFaltaRetidaDevolucao(vLinhas) R
                     GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4 LOOP
            PERFORM FnDevolveSaldoDebCre(vLin.Num_Per, vLin.Cod_Alu, vLin.Cod_Cur, vLin.Num_Niv, vLin.Valor);
        END LOOP;
        SELECT jsonb_agg(CASE WHEN R.Retido IS NULL THEN E.e
                              ELSE jsonb_set(E.e, '{valor}', to_jsonb((E.e->>'valor')::numeric - R.Retido)) END
                         ORDER BY E.n)
          INTO vLinhas
          FROM jsonb_array_elements(vLinhas) WITH ORDINALITY AS E(e, n)
          LEFT JOIN FnFaltaRetidaDevolucao(vLinhas) R ON R.Ord = (E.e->>'ord')::bigint;
    ELSIF pTipoOperacao = 'DT' THEN
        DELETE FROM TbTaxasPagas T
         WHERE T.ctid IN (SELECT (SELECT X.ctid FROM TbTaxasPagas X
                                   WHERE X.Cod_Alu = L.Cod_Alu AND X.Cod_Tax = L.Cod_Tax AND X.Dat_Pgt = L.Dat_Cri
                                   LIMIT 1)
                            FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L
                           WHERE L.Cod_Alu IS NOT NULL);
    ELSE
        -- Back where the sale took it from: the bulletin's own stock, else the secretary's with an entry that
        -- carries the bulletin; a set brings back each book of its set.
        SELECT P.Flg_EtqCxa = 'S' INTO vDoCaixa FROM TbParametros P LIMIT 1;
        FOR vLin IN SELECT coalesce(B.Cod_Prd, X.Cod_Prd) AS Cod_Prd, sum(L.Qtd)::integer AS Qtd
                      FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L
                      JOIN TbProdutos X ON X.Cod_Prd = L.Cod_Prd
                      LEFT JOIN TbProdutos B ON X.Flg_TipPrd = 'C' AND B.Flg_TipPrd = 'L' AND B.Flg_Cjt = 'C'
                                            AND B.Flg_Sit = 'A' AND B.Cod_Cur = X.Cod_Cur AND B.Num_Niv = X.Num_Niv
                     WHERE X.Flg_TipPrd <> 'C' OR B.Cod_Prd IS NOT NULL
                     GROUP BY 1 ORDER BY 1 LOOP
            IF coalesce(vDoCaixa, false) THEN
                INSERT INTO TbSaldoBCX AS B (Cod_Prd, Num_BCX, Sgl_Uni, Qtd_Sld)
                VALUES (vLin.Cod_Prd, pNumBCX, pSglUni, vLin.Qtd)
                ON CONFLICT (Sgl_Uni, Num_BCX, Cod_Prd) DO UPDATE SET Qtd_Sld = coalesce(B.Qtd_Sld, 0) + vLin.Qtd;
            ELSE
                vMov := SpUpdMovEtq(vLin.Cod_Prd, 'E', 'S', NULL, vLin.Qtd, NULL, NULL, pCodUsu, pCodUsu, NULL, NULL,
                                    NULL, pSglUni, 'N');
                UPDATE TbMovEtq M SET Num_BCX = pNumBCX WHERE M.Num_Mov = vMov AND M.Cod_TipMov = 'E';
            END IF;
        END LOOP;
    END IF;

    -- The refund's document, its items numbered from 1, and the debit of its total.
    SELECT sum(L.Valor) INTO vTotal FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L;
    vNome := coalesce((SELECT A.Nom_Alu FROM TbAlunos A WHERE A.Cod_Alu = pCodAlu), pNomAlu);
    CodNFNova := FnNovoDocumentoCaixa(pSglUni, pNumBCX, vOpe.Cod_CFO, pCodAlu, vNome,
                                      CASE WHEN pTipoOperacao IN ('DL', 'DP') THEN vTotal ELSE 0 END,
                                      CASE WHEN pTipoOperacao IN ('DL', 'DP') THEN 0 ELSE vTotal END, NULL, pAgora);
    INSERT INTO TbServicosNFEmi (Cod_NF, Num_Ite, Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par,
                                 Vlr_Des, Cod_Tax, Qtd, Vlr_Tot, Vlr_Mul, Dat_Cri)
    SELECT CodNFNova, row_number() OVER (ORDER BY L.Ord), L.Num_Per, L.Cod_Alu, L.Cod_Cur, L.Num_Niv, L.Num_Tur,
           L.Pla_Pgto, L.Num_Par, coalesce(L.Vlr_Des, 0), L.Cod_Tax, L.Qtd::integer, L.Valor, coalesce(L.Vlr_Mul, 0),
           pAgora
      FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L
     WHERE pTipoOperacao NOT IN ('DL', 'DP');
    INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot)
    SELECT CodNFNova, pSglUni, L.Cod_Prd, L.Qtd, round(L.Valor / L.Qtd, 2), L.Valor
      FROM jsonb_populate_recordset(NULL::dbo.TpLinhaDevolucao, vLinhas) L
     WHERE pTipoOperacao IN ('DL', 'DP');
    vEmDinheiro := vTotal - FnDevolveChequesDevolucao(pSglUni, pNumBCX, pCodAlu, pNomAlu, pItens, pCheques,
                                                      coalesce(vTotal, 0), CodNFNova);
    IF vEmDinheiro > 0 THEN
        PERFORM FnExigeDinheiroParaPagar(pSglUni, pNumBCX, vEmDinheiro);
        PERFORM FnLancaMovCaixa(pSglUni, pNumBCX, 0, vEmDinheiro, vOpe.Num_Cnt, vOpe.Dsc_His, pCodAlu, vNome, CodNFNova);
    END IF;
    RETURN CodNFNova;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnGravaDevolucao(varchar, integer, integer, varchar, varchar, jsonb, integer, varchar,
                                                boolean, timestamp, jsonb) FROM PUBLIC, "Usuarios";

-- Books one refund of pTipoOperacao ("DM" monthly fees of the regular courses, "DF" of the holiday course, "DL"
-- books, "DP" other products, "DT" fees) for a student of the branch (pCodAlu) or a person of another branch
-- known by the name on the documents (pNomAlu), of the document lines in pItens, by the connected user in his
-- open bulletin now (FnGravaDevolucao), handing back the cheques of pCheques (SpChequesDevolucao's, confirmed by
-- the user); returns the document's code. pRB is kept for the callers.
DROP FUNCTION IF EXISTS dbo.SpOpeCaixa(varchar, integer, integer, varchar, varchar, jsonb, integer, varchar, varchar);
DROP FUNCTION IF EXISTS dbo.SpOpeCaixa(varchar, integer, integer, varchar, varchar, jsonb, integer, varchar, varchar,
                                       jsonb);
CREATE FUNCTION dbo.SpOpeCaixa(pSglUni varchar, pNumBCX integer, pCodAlu integer, pNomAlu varchar,
                               pTipoOperacao varchar, pItens jsonb, pCodUsu integer, pDscMotDvl varchar, pRB varchar,
                               pCheques jsonb DEFAULT NULL, OUT CodNFNova integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
BEGIN
    IF pCodUsu IS DISTINCT FROM vCodUsu THEN
        RAISE EXCEPTION 'A devolução só pode ser feita pelo próprio usuário conectado.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM ExigeDireito('MitOpeCxa', 'Usuário sem permissão para operar o caixa.');
    IF pTipoOperacao IS NULL OR pTipoOperacao NOT IN ('DM', 'DF', 'DL', 'DP', 'DT') THEN
        RAISE EXCEPTION 'Tipo de devolução inválido: %.', coalesce(pTipoOperacao, '');
    END IF;
    IF (pCodAlu IS NULL) = (NULLIF(btrim(pNomAlu), '') IS NULL) THEN
        RAISE EXCEPTION 'Informe o aluno da filial ou o nome da pessoa de outra filial, não ambos.';
    END IF;
    IF pTipoOperacao IN ('DM', 'DF') AND pCodAlu IS NULL THEN
        RAISE EXCEPTION 'Mensalidades só são devolvidas a aluno da filial.';
    END IF;
    IF jsonb_typeof(pItens) IS DISTINCT FROM 'array' OR jsonb_array_length(pItens) = 0 THEN
        RAISE EXCEPTION 'Não há itens a devolver.';
    END IF;
    PERFORM FnExigeItensDevolucao(pItens);
    PERFORM ExigeFilialPropria(pSglUni);
    PERFORM FnTravaBcxDoUsuario(pSglUni, pNumBCX, vCodUsu);
    CodNFNova := FnGravaDevolucao(pSglUni, pNumBCX, pCodAlu, pNomAlu, pTipoOperacao, pItens, vCodUsu, pDscMotDvl,
                                  TemDireito('DevolOutroDia'), LOCALTIMESTAMP(0), pCheques);
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpOpeCaixa(varchar, integer, integer, varchar, varchar, jsonb, integer, varchar, varchar,
                                         jsonb) TO "Usuarios";

-- The cheques a refund of the connected cashier would hand back instead of cash (FnChequesDevolucao), for the
-- screen to ask the user before it books: key, number, value, type and "bom para".
CREATE OR REPLACE FUNCTION dbo.SpChequesDevolucao(pSglUni varchar, pNumBCX integer, pCodAlu integer, pNomAlu varchar,
                                                  pItens jsonb)
RETURNS TABLE (Chave jsonb, Num_Chq varchar, Vlr_Chq numeric, Flg_Tip varchar, Dat_Dep date)
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM FnUsuarioCaixa();
    PERFORM ExigeDireito('MitOpeCxa', 'Usuário sem permissão para operar o caixa.');
    PERFORM ExigeFilialPropria(pSglUni);
    PERFORM FnExigeItensDevolucao(pItens);
    RETURN QUERY SELECT H.Chave, H.Num_Chq, H.Vlr_Chq, H.Flg_Tip, H.Dat_Dep
                   FROM FnChequesDevolucao(pSglUni, pNumBCX, pCodAlu, pNomAlu, pItens) H
                  ORDER BY H.Chave ->> 'num_bcx', H.Num_Chq;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpChequesDevolucao(varchar, integer, integer, varchar, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpChequesDevolucao(varchar, integer, integer, varchar, jsonb) TO "Usuarios";
