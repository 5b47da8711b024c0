-- The books, sets and other products of a cash-desk receipt: checked, priced again, taken from the stock the cash
-- desk sells from, and booked with their documents and cash movements, in the receipt's transaction.

DROP FUNCTION IF EXISTS dbo.FnAliquotaICMS(varchar);

-- The basket's product rows, numbered in their order; keys as the work table spells the columns; the quantity and
-- amounts as sent, judged by the receipt.
DROP FUNCTION IF EXISTS dbo.FnLinhasProduto(jsonb);
CREATE FUNCTION dbo.FnLinhasProduto(pLinhas jsonb)
RETURNS TABLE (Ord bigint, Cod_Alu integer, Tip_Alu varchar, Nom_Alu varchar, Qtd text, Pco_Unit text,
               Pco_Unit3X text, Cod_Prd varchar, Tip_Prd varchar, Flg_Prz varchar)
LANGUAGE sql IMMUTABLE
AS $$
    SELECT J.Ordinality, J."Cod_Alu", J."Tip_Alu", J."Nom_Alu", J."Qtd", J."Pco_Unit", J."Pco_Unit3X", J."Cod_Prd",
           J."Tip_Prd", J."Flg_Prz"
      FROM ROWS FROM (jsonb_to_recordset(coalesce(pLinhas, '[]')) AS (
           "Cod_Alu" integer, "Tip_Alu" varchar, "Nom_Alu" varchar, "Qtd" text, "Pco_Unit" text, "Pco_Unit3X" text,
           "Cod_Prd" varchar, "Tip_Prd" varchar, "Flg_Prz" varchar)) WITH ORDINALITY AS J
$$;

-- Books the product rows of a receipt on the caller's open bulletin, which the receipt has locked (pAut its
-- counter), and returns the documents it created, in creation order, and the counter after them. Every row: an
-- active product of the row's type, a whole quantity of at least 1, a plan "1" (cash), "2" or "3" (instalments:
-- sets, and books not sold only within a set, within the branch's Num_ParVndPrz, with one or two pre-dated
-- cheques in the receipt), each product once per buyer, and the unit prices the sale screen shows (SpCalculaLivro;
-- the second of two instalments is the first again) to the cent. A set takes each book of its set from the stock;
-- the cash desk's own stock (Flg_EtqCxa "S") is the bulletin's, else the secretary's, with an exit row that
-- carries the bulletin. One document per buyer and operation ("RL" books and sets, "RP" other products) with its
-- lines at their full price (later instalments stand in the pre-dated cheques) and one cash movement of its total.
-- One statement whatever the basket holds: it reads and checks, and only when every row passes takes the stock
-- and, when that sufficed, writes the documents. With pComCheques (a receipt without instalments and fees, whose
-- student is pCodAlu) it also tells whether the receipt is the own branch's (Propria) and names a cheque value that
-- is not a finite number (NaoFinito); when there is none it checks the cheques as the receipt does (FalhaCheque, and
-- the failing row in DadosCheque) and writes them when they all pass on the own branch.
DROP FUNCTION IF EXISTS dbo.FnSaida(jsonb);
DROP FUNCTION IF EXISTS dbo.FnRecebeProdutos(varchar, integer, jsonb);
DROP FUNCTION IF EXISTS dbo.FnRecebeProdutos(varchar, integer, jsonb, jsonb);
DROP FUNCTION IF EXISTS dbo.FnRecebeProdutos(varchar, integer, integer, integer, jsonb, jsonb);
CREATE OR REPLACE FUNCTION dbo.FnRecebeProdutos(pSglUni varchar, pNumBCX integer, pCodUsu integer, pAut integer,
                                               pProdutos jsonb, pCheques jsonb, pCodAlu integer, pComCheques boolean,
                                               OUT Docs integer[], OUT Aut integer, OUT Propria boolean,
                                               OUT NaoFinito text, OUT FalhaCheque integer, OUT DadosCheque jsonb)
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vAgora timestamp(0) := LOCALTIMESTAMP(0);
    vLin record;
BEGIN
    -- Every row checked and priced (the first failure in basket order is reported), with its ICMS rate (none on
    -- books and sets, else the own state's); what leaves the stock, per product: single books and products, and
    -- every book of each set sold; the operations' credit accounts (Flg_Mtz "N": the branch's accounting code, a
    -- point and the account). The cheques are read from the JSON once.
    WITH Chq AS MATERIALIZED (SELECT * FROM FnLinhasCheque(pCheques)),
    Par AS (
        SELECT P.Flg_EtqCxa = 'S' AS DoCaixa, coalesce(P.Num_ParVndPrz, 1) AS Parcelas,
               (SELECT count(*) FROM Chq C WHERE C.Flg_Tip = 'P') AS PreDatados,
               coalesce((SELECT F.Alq_ICMSCtb FROM TbUnidades U JOIN TbUF F ON F.Cod_UF = U.UF
                          WHERE U.Sgl_Uni = P.Sgl_Uni), 0) AS AliquotaUF
          FROM TbParametros P LIMIT 1),
    L AS (
        SELECT J.*, P.Flg_TipPrd, P.Flg_Cjt, P.Flg_Sit, P.Cod_Cur, P.Num_Niv,
               CASE WHEN J.Qtd ~ '^\s*[0-9]+\s*$' THEN J.Qtd::integer END AS Quantidade,
               CASE WHEN J.Pco_Unit ~ '^\s*[0-9]+([.][0-9]+)?\s*$' THEN J.Pco_Unit::numeric END AS Preco,
               CASE WHEN coalesce(btrim(J.Pco_Unit3X), '') = '' THEN 0
                    WHEN J.Pco_Unit3X ~ '^\s*[0-9]+([.][0-9]+)?\s*$' THEN J.Pco_Unit3X::numeric END AS Preco3X,
               CASE J.Flg_Prz WHEN '1' THEN 1 WHEN '2' THEN 2 WHEN '3' THEN 3 END AS Plano,
               count(*) OVER (PARTITION BY J.Tip_Alu, CASE WHEN J.Tip_Alu = 'O' THEN upper(btrim(J.Nom_Alu))
                                                           ELSE J.Cod_Alu::text END, J.Cod_Prd) AS Vezes,
               coalesce(C.nVlrCjtPla1, round(P.Prc_Vis, 2)) AS Vista, C.nVlrCjtPla2 AS Par2, C.nVlrCjtPla3Par1 AS Par3a,
               C.nVlrCjtPla3Par2 AS Par3b
          FROM FnLinhasProduto(pProdutos) J
          LEFT JOIN TbProdutos P ON P.Cod_Prd = J.Cod_Prd
          -- Books and sets only: other products are sold for cash at their price.
          LEFT JOIN LATERAL (SELECT * FROM SpCalculaLivro(P.Flg_Cjt, P.Prc_Vis)
                              WHERE P.Flg_TipPrd IN ('L', 'C')) C ON true),
    V AS (
        SELECT L.*,
               CASE L.Plano WHEN 1 THEN coalesce(L.Vista, 0) WHEN 2 THEN L.Par2 ELSE L.Par3a END AS PrecoServidor,
               CASE L.Plano WHEN 3 THEN L.Par3b ELSE 0 END AS Preco3XServidor,
               CASE L.Plano WHEN 1 THEN coalesce(L.Vista, 0) WHEN 2 THEN 2 * L.Par2 ELSE L.Par3a + 2 * L.Par3b END
                   AS Unitario,
               CASE WHEN L.Flg_TipPrd = 'O' THEN 'RP' ELSE 'RL' END AS Tip_Ope,
               CASE WHEN L.Flg_TipPrd IN ('L', 'E', 'C') THEN 0 ELSE (SELECT Par.AliquotaUF FROM Par) END AS Aliquota,
               -- The student read by key: a NOT EXISTS here is planned as a hash of every student.
               CASE WHEN L.Tip_Alu IS NULL OR L.Tip_Alu NOT IN ('M', 'O')
                         OR (L.Tip_Alu = 'M' AND (SELECT A.Cod_Alu FROM TbAlunos A WHERE A.Cod_Alu = L.Cod_Alu) IS NULL)
                         OR (L.Tip_Alu = 'O' AND coalesce(btrim(L.Nom_Alu), '') = '') THEN 1
                    WHEN L.Flg_Sit IS DISTINCT FROM 'A' OR L.Flg_TipPrd IS DISTINCT FROM L.Tip_Prd
                         OR L.Flg_TipPrd NOT IN ('L', 'C', 'O') THEN 2
                    WHEN L.Quantidade IS NULL OR L.Quantidade < 1 THEN 3
                    WHEN L.Plano IS NULL
                         OR (L.Plano > 1 AND (L.Flg_TipPrd = 'O' OR (L.Flg_TipPrd = 'L' AND L.Flg_Cjt = 'C')
                                              OR L.Plano > (SELECT Par.Parcelas FROM Par))) THEN 4
                    WHEN L.Vezes > 1 THEN 5
                    WHEN L.Preco IS NULL OR L.Preco3X IS NULL THEN 6
                    ELSE 0 END AS Falha
          FROM L),
    Livros AS (
        SELECT V.Ord, V.Cod_Prd AS Conjunto, B.Cod_Prd, V.Quantidade
          FROM V LEFT JOIN TbProdutos B ON B.Flg_TipPrd = 'L' AND B.Flg_Cjt = 'C' AND B.Flg_Sit = 'A'
                                       AND B.Cod_Cur = V.Cod_Cur AND B.Num_Niv = V.Num_Niv
         WHERE V.Flg_TipPrd = 'C'),
    Saida AS (
        SELECT S.Cod_Prd, sum(S.Quantidade) AS Qtd
          FROM (SELECT V.Cod_Prd, V.Quantidade FROM V WHERE V.Flg_TipPrd <> 'C'
                UNION ALL
                SELECT B.Cod_Prd, B.Quantidade FROM Livros B WHERE B.Cod_Prd IS NOT NULL) S
         GROUP BY S.Cod_Prd),
    Opes AS (
        SELECT jsonb_object_agg(T.Tip_Ope, jsonb_build_object(
                   'num_cnt', CASE WHEN coalesce(O.Flg_Mtz, 'S') = 'S' THEN O.Num_CntCre
                                   ELSE btrim(U.Cod_Cnt) || '.' || O.Num_CntCre END,
                   'dsc_his', O.Dsc_His, 'cod_cfo', O.Cod_CFO)) AS Contas,
               min(T.Tip_Ope) FILTER (WHERE NULLIF(btrim(O.Num_CntCre), '') IS NULL
                                         OR (coalesce(O.Flg_Mtz, 'S') <> 'S' AND NULLIF(btrim(U.Cod_Cnt), '') IS NULL))
                   AS Falha
          FROM (SELECT DISTINCT V.Tip_Ope FROM V) T
          LEFT JOIN LATERAL (SELECT * FROM TbOpeCaixa O WHERE O.Tip_Ope = T.Tip_Ope ORDER BY O.Cod_Ope LIMIT 1) O ON true
          LEFT JOIN TbUnidades U ON U.Sgl_Uni = pSglUni),
    -- The first failure of the rows, and whether the stock may be taken.
    Recusa AS MATERIALIZED (
        SELECT (SELECT CASE V.Falha
                   WHEN 1 THEN format('O comprador do produto %s deve ser um aluno da filial ("M") ou outra pessoa '
                                      'com nome ("O").', V.Cod_Prd)
                   WHEN 2 THEN format('O produto %s não está ativo ou não é do tipo informado; refaça a seleção '
                                      'dos produtos.', V.Cod_Prd)
                   WHEN 3 THEN format('A quantidade do produto %s deve ser um número inteiro de pelo menos 1.',
                                      V.Cod_Prd)
                   WHEN 4 THEN format('A forma de pagamento do produto %s não é permitida.', V.Cod_Prd)
                   WHEN 5 THEN format('O produto %s está mais de uma vez para o mesmo comprador neste '
                                      'recebimento.', V.Cod_Prd)
                   ELSE format('O preço do produto %s informado não é um número.', V.Cod_Prd) END
                  FROM V WHERE V.Falha <> 0 ORDER BY V.Ord LIMIT 1) AS Msg,
               (SELECT format('O preço do produto %s mudou (%s). Refaça a seleção dos produtos.', V.Cod_Prd,
                              FnTextoValor(V.PrecoServidor))
                  FROM V WHERE round(V.Preco, 2) <> V.PrecoServidor OR round(V.Preco3X, 2) <> V.Preco3XServidor
                 ORDER BY V.Ord LIMIT 1) AS MsgPreco,
               (SELECT max(V.Plano) FROM V) AS Plano, Par.PreDatados, Par.DoCaixa,
               (SELECT B.Conjunto FROM Livros B WHERE B.Cod_Prd IS NULL ORDER BY B.Ord LIMIT 1) AS SemLivros,
               Opes.Contas, Opes.Falha AS FalhaOpe
          FROM Opes LEFT JOIN Par ON true),
    Pode AS (
        SELECT R.Msg IS NULL AND R.MsgPreco IS NULL AND coalesce(R.Plano - 1 <= R.PreDatados, true)
               AND R.SemLivros IS NULL AS Pode, R.DoCaixa
          FROM Recusa R),
    -- The balances locked in product order, so two cashiers selling the same products never wait crosswise, and
    -- taken only where they suffice. Only when every one sufficed and the operations can be booked are the
    -- documents written: one per buyer and operation, in the order the buyers first appear, with their lines,
    -- their totals and their movements, numbered from the bulletin's counter.
    S AS (SELECT Saida.Cod_Prd, Saida.Qtd FROM Saida, Pode WHERE Pode.Pode),
    -- Read by key (the generic plan would otherwise merge with the whole balance index to get the order).
    TravaCaixa AS MATERIALIZED (
        SELECT B.Cod_Prd FROM TbSaldoBCX B
         WHERE (SELECT Pode.DoCaixa FROM Pode) AND B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCX
           AND B.Cod_Prd = ANY (ARRAY(SELECT S.Cod_Prd FROM S))
         ORDER BY B.Cod_Prd FOR UPDATE OF B),
    Caixa AS (
        UPDATE TbSaldoBCX B SET Qtd_Sld = B.Qtd_Sld - S.Qtd FROM TravaCaixa T JOIN S ON S.Cod_Prd = T.Cod_Prd
         WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCX AND B.Cod_Prd = T.Cod_Prd AND B.Qtd_Sld >= S.Qtd
        RETURNING B.Cod_Prd),
    TravaSecretaria AS MATERIALIZED (
        SELECT E.Cod_Prd FROM TbSaldoEtq E
         WHERE NOT (SELECT Pode.DoCaixa FROM Pode) AND E.Cod_Prd = ANY (ARRAY(SELECT S.Cod_Prd FROM S))
         ORDER BY E.Cod_Prd FOR UPDATE OF E),
    Secretaria AS (
        UPDATE TbSaldoEtq E SET Qtd_SldSec = E.Qtd_SldSec - S.Qtd FROM TravaSecretaria T JOIN S ON S.Cod_Prd = T.Cod_Prd
         WHERE E.Cod_Prd = T.Cod_Prd AND E.Qtd_SldSec >= S.Qtd
        RETURNING E.Cod_Prd, S.Qtd, E.Qtd_SldGer, E.Qtd_SldSec),
    Saidas AS (
        INSERT INTO TbMovEtq (Num_Mov, Cod_Prd, Cod_TipMov, Tip_Loc, Qde_Mov, Num_BCX, Cod_UsuTra, Dat_Mov,
                              Qtd_SldGer, Qtd_SldSec, Sgl_Uni, Dat_Cri)
        SELECT nextval('dbo.SqNumMovEtq'), X.Cod_Prd, 'S', 'S', X.Qtd, pNumBCX, pCodUsu, vAgora, X.Qtd_SldGer,
               X.Qtd_SldSec, pSglUni, vAgora
          FROM (SELECT * FROM Secretaria ORDER BY Cod_Prd) X
        RETURNING Cod_Prd),
    Tomados AS (SELECT Cod_Prd FROM Caixa UNION ALL SELECT Cod_Prd FROM Saidas),
    Falta AS (SELECT min(S.Cod_Prd) AS Cod_Prd FROM S WHERE S.Cod_Prd NOT IN (SELECT T.Cod_Prd FROM Tomados T)),
    Ok AS (SELECT Pode.Pode AND Falta.Cod_Prd IS NULL AND (SELECT R.FalhaOpe FROM Recusa R) IS NULL AS Ok
             FROM Pode, Falta),
    X AS (
        SELECT V.Ord, V.Cod_Alu, V.Tip_Alu, V.Nom_Alu, V.Cod_Prd, V.Tip_Ope, V.Quantidade, V.Unitario, V.Aliquota,
               CASE WHEN V.Tip_Alu = 'O' THEN 'O:' || upper(btrim(V.Nom_Alu)) ELSE 'M:' || V.Cod_Alu END AS Pessoa,
               V.Quantidade * V.Unitario AS Total
          FROM V),
    D AS MATERIALIZED (
        -- The document codes come from the identity's sequence named outright: looking it up would scan the
        -- catalogue once per document.
        SELECT nextval('dbo.tbnfemitida_cod_nf_seq')::integer AS Cod_NF,
               row_number() OVER () AS DocOrd, G.*
          FROM (SELECT X.Pessoa, X.Tip_Ope, min(X.Tip_Alu) AS Tip_Alu, min(X.Cod_Alu) AS Cod_Alu,
                       min(X.Nom_Alu) AS Nom_Alu, sum(X.Total) AS Total,
                       sum(X.Total) FILTER (WHERE X.Aliquota > 0) AS Base,
                       round(sum(X.Total * X.Aliquota / 100), 2) AS ICMS
                  FROM X WHERE (SELECT Ok.Ok FROM Ok)
                 GROUP BY X.Pessoa, X.Tip_Ope ORDER BY min(X.Ord), X.Tip_Ope OFFSET 0) G),
    DA AS (
        SELECT D.*, A.Nom_Alu AS NomAluno, (SELECT R.Contas FROM Recusa R)->D.Tip_Ope AS Conta,
               left(CASE WHEN D.Tip_Alu = 'O' THEN D.Nom_Alu
                         ELSE coalesce(CASE A.Flg_Res WHEN 'P' THEN A.Nom_Pai WHEN 'M' THEN A.Nom_Mae
                                                      WHEN 'O' THEN A.Nom_Res ELSE A.Nom_Alu END, A.Nom_Alu) END, 50)
                   AS Destinatario,
               A.Num_CPFRes, A.End_Res, A.Bai_Res, A.Cid_Res, A.CEP_Res, A.UF_Res
          FROM D LEFT JOIN TbAlunos A ON D.Tip_Alu = 'M' AND A.Cod_Alu = D.Cod_Alu),
    Notas AS (
        INSERT INTO TbNFEmitida (Cod_NF, Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, Num_CPFCGCDst, End_Dst, Bai_Dst,
                                 Cid_Dst, CEP_Dst, UF_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Vlr_Prd, Vlr_Ser,
                                 Vlr_Tot, Vlr_BasICMS, Vlr_ICMS)
        SELECT D.Cod_NF, pSglUni, pNumBCX, D.Conta->>'cod_cfo',
               CASE WHEN D.Tip_Alu = 'M' THEN D.Cod_Alu END, D.Destinatario, D.Num_CPFRes, D.End_Res, D.Bai_Res,
               D.Cid_Res, D.CEP_Res, D.UF_Res, vAgora::date, vAgora, 'N', 'S', D.Total, 0, D.Total,
               coalesce(D.Base, 0), D.ICMS
          FROM DA D ORDER BY D.Cod_NF),
    Itens AS (
        INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot, Per_ICMS)
        SELECT D.Cod_NF, pSglUni, X.Cod_Prd, X.Quantidade, X.Unitario, X.Total, X.Aliquota
          FROM X JOIN D ON D.Pessoa = X.Pessoa AND D.Tip_Ope = X.Tip_Ope
         ORDER BY D.Cod_NF, X.Cod_Prd),
    Movimentos AS (
        INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu, Tip_Alu,
                              Cod_NF, Flg_Rec)
        SELECT pSglUni, pNumBCX, pAut + row_number() OVER (ORDER BY D.DocOrd), D.Total, 0,
               D.Conta->>'num_cnt', D.Conta->>'dsc_his',
               CASE WHEN D.Tip_Alu = 'M' THEN D.Cod_Alu END,
               CASE WHEN D.Tip_Alu = 'M' THEN D.NomAluno ELSE D.Nom_Alu END, D.Tip_Alu, D.Cod_NF, 'S'
          FROM DA D WHERE D.Total <> 0 ORDER BY D.DocOrd
        RETURNING Num_Aut),
    Contador AS (
        UPDATE TbBCX SET Num_AutUlt = (SELECT max(Num_Aut) FROM Movimentos)
         WHERE Sgl_Uni = pSglUni AND Num_BCX = pNumBCX AND EXISTS (SELECT 1 FROM Movimentos)),
    -- The receipt's cheques, when asked for: their values must be numbers before each is checked.
    Valores AS (
        SELECT EXISTS (SELECT 1 FROM TbParametros P WHERE P.Sgl_Uni = pSglUni) AS Propria,
               (SELECT min(FnValorNaoFinito(C.Vlr_Chq, 'Vlr_Chq')) FROM Chq C) AS NaoFinito
         WHERE pComCheques),
    -- The buyers handed in as a column: a sub-select among the arguments would keep the check from being inlined.
    Cheques AS MATERIALIZED (
        SELECT C.*, FnFalhaCheque(C.Vlr_Chq, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq, C.Flg_Sta, C.Flg_Tip,
                                  C.Dat_Dep, C.Cod_Alu, pCodAlu, A.Confere) AS Falha
          FROM (SELECT FnAlunoDoRecebimento(pCodAlu, array_agg(V.Cod_Alu) FILTER (WHERE coalesce(V.Tip_Alu, 'M') = 'M'))
                           AS Confere
                  FROM V) A
         CROSS JOIN Chq C
         WHERE (SELECT Valores.NaoFinito IS NULL FROM Valores)),
    FalhaCheque AS (SELECT C.Falha, to_jsonb(C) AS Dados FROM Cheques C WHERE C.Falha <> 0 ORDER BY C.Ord LIMIT 1),
    Emitidos AS (
        INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip,
                               Dat_Dep, Cod_Alu, Nom_Alu)
        SELECT pSglUni, pNumBCX, J.Num_Banco, J.Num_Agc, J.Num_Cnt, J.Num_Chq, J.Vlr_Chq::numeric, J.Flg_Sta, J.Flg_Tip,
               J.Dat_Dep, J.Cod_Alu, J.Nom_Alu
          FROM Cheques J
         WHERE (SELECT Valores.Propria FROM Valores) AND NOT EXISTS (SELECT 1 FROM FalhaCheque) ORDER BY J.Ord)
    SELECT R.Msg, R.MsgPreco, R.Plano, R.PreDatados, R.DoCaixa, R.SemLivros, R.FalhaOpe,
           (SELECT Falta.Cod_Prd FROM Falta) AS Falta, (SELECT array_agg(D.Cod_NF ORDER BY D.DocOrd) FROM D) AS Docs,
           coalesce((SELECT max(M.Num_Aut) FROM Movimentos M), pAut) AS Aut,
           (SELECT X.Propria FROM Valores X) AS Propria, (SELECT X.NaoFinito FROM Valores X) AS NaoFinito,
           (SELECT F.Falha FROM FalhaCheque F) AS FalhaCheque,
           (SELECT F.Dados FROM FalhaCheque F) AS DadosCheque
      INTO vLin
      FROM Recusa R;
    IF coalesce(vLin.Msg, vLin.MsgPreco) IS NOT NULL THEN
        RAISE EXCEPTION '%', coalesce(vLin.Msg, vLin.MsgPreco);
    END IF;
    IF vLin.Plano - 1 > vLin.PreDatados THEN
        RAISE EXCEPTION 'A venda a prazo em % parcelas exige % cheque(s) pré-datado(s) neste recebimento.', vLin.Plano,
            vLin.Plano - 1;
    END IF;
    IF vLin.SemLivros IS NOT NULL THEN
        RAISE EXCEPTION 'O conjunto % não tem livros cadastrados e não pode ser vendido.', vLin.SemLivros;
    END IF;
    IF vLin.Falta IS NOT NULL THEN
        RAISE EXCEPTION '% do produto %.', CASE WHEN vLin.DoCaixa THEN 'Estoque do Caixa insuficiente'
                                                 ELSE 'Estoque insuficiente' END, vLin.Falta;
    END IF;
    IF vLin.FalhaOpe IS NOT NULL THEN
        RAISE EXCEPTION 'A operação de caixa "%" não está cadastrada com conta de crédito; recebimento não '
                        'efetuado.', vLin.FalhaOpe;
    END IF;
    Docs := vLin.Docs;
    Aut := vLin.Aut;
    Propria := vLin.Propria;
    NaoFinito := vLin.NaoFinito;
    FalhaCheque := vLin.FalhaCheque;
    DadosCheque := vLin.DadosCheque;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnRecebeProdutos(varchar, integer, integer, integer, jsonb, jsonb, integer, boolean)
    FROM PUBLIC, "Usuarios";
