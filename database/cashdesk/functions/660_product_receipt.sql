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

-- The product code of the basket's row at place pOrd (from 1), as the rows read it; for the messages.
CREATE OR REPLACE FUNCTION dbo.FnProdutoDaLinha(pLinhas jsonb, pOrd numeric)
RETURNS varchar
LANGUAGE sql IMMUTABLE
AS $$
    SELECT L.Cod_Prd FROM dbo.FnLinhasProduto(pLinhas) L WHERE L.Ord = pOrd
$$;

-- A checked row of the basket as the documents need it (handed from the checks to the documents' statement: a
-- row type, which JSON would cost building and reading again): its buyer, operation, product, quantity, unit
-- price, ICMS rate and total.
DROP TYPE IF EXISTS dbo.TpLinhaVenda CASCADE;
CREATE TYPE dbo.TpLinhaVenda AS (
    Ord bigint, Pessoa text, Tip_Ope text, Tip_Alu varchar, Cod_Alu integer, Nom_Alu varchar, Cod_Prd varchar,
    Quantidade integer, Unitario numeric, Aliquota numeric, Total numeric);

-- Books the product rows of a receipt on the caller's open bulletin, which the receipt has locked (pAut its
-- counter), and returns the documents it created, in creation order, the counter after them, the students who
-- bought (the pre-dated cheques of pCheques pay the later instalments) and the total booked. Every row: an
-- active product of the row's type, a whole quantity of at least 1, a plan "1" (cash), "2" or "3" (instalments:
-- sets, and books not sold only within a set, within the branch's Num_ParVndPrz, with one or two pre-dated
-- cheques in the receipt), each product once per buyer, and the unit prices the sale screen shows (SpCalculaLivro;
-- the second of two instalments is the first again) to the cent. A set takes each book of its set from the stock;
-- the cash desk's own stock (Flg_EtqCxa "S") is the bulletin's, else the secretary's, with an exit row that
-- carries the bulletin. One document per buyer and operation ("RL" books and sets, "RP" other products) with its
-- lines at their full price (later instalments stand in the pre-dated cheques) and one cash movement of its total.
-- A few statements whatever the basket holds: one reads and checks every row; only when all pass, one takes the
-- stock; only when that sufficed, one writes the documents. Each stays small: the server keeps about a hundred
-- freed memory contexts for the next statement, and a statement that needs more builds them all again on every
-- call.
DROP FUNCTION IF EXISTS dbo.FnSaida(jsonb);
DROP FUNCTION IF EXISTS dbo.FnRecebeProdutos(varchar, integer, jsonb);
DROP FUNCTION IF EXISTS dbo.FnRecebeProdutos(varchar, integer, jsonb, jsonb);
DROP FUNCTION IF EXISTS dbo.FnRecebeProdutos(varchar, integer, integer, integer, jsonb, jsonb);
DROP FUNCTION IF EXISTS dbo.FnRecebeProdutos(varchar, integer, integer, integer, jsonb, jsonb, integer, boolean);
CREATE OR REPLACE FUNCTION dbo.FnRecebeProdutos(pSglUni varchar, pNumBCX integer, pCodUsu integer, pAut integer,
                                               pProdutos jsonb, pCheques jsonb,
                                               OUT Docs integer[], OUT Aut integer, OUT Alunos integer[],
                                               OUT Total numeric)
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vAgora timestamp(0) := LOCALTIMESTAMP(0);
    -- Looked up once: named in the statement, it would be read from the catalogue for every document.
    vSequenciaNF regclass := pg_get_serial_sequence('dbo.tbnfemitida', 'cod_nf')::regclass;
    vFalha bigint[];
    vPreco numeric[];
    vPlano integer;
    vDoCaixa boolean;
    vSemLivros bigint;
    vContas jsonb;
    vFalhaOpe text;
    vProdutos varchar[];
    vQuantidades bigint[];
    vLinhas TpLinhaVenda[];
    vFalta varchar;
BEGIN
    -- Every row checked and priced, with its ICMS rate (none on books and sets, else the own state's): the first
    -- failure of the rows (its place and the rule), the first row whose price differs (its place and the
    -- server's price) and the first set without books (its place), read as minimums, not as the first row of a
    -- sort (every sort costs its set-up on every call); what leaves the stock, per product (single books and
    -- products, and every book of each set sold); the operations' credit accounts (Flg_Mtz "N": the branch's
    -- accounting code, a point and the account); and the rows as the documents need them.
    WITH Par AS (
        SELECT P.Flg_EtqCxa = 'S' AS DoCaixa, coalesce(P.Num_ParVndPrz, 1) AS Parcelas,
               coalesce((SELECT F.Alq_ICMSCtb FROM TbUnidades U JOIN TbUF F ON F.Cod_UF = U.UF
                          WHERE U.Sgl_Uni = P.Sgl_Uni), 0) AS AliquotaUF
          FROM TbParametros P LIMIT 1),
    -- Each row with its buyer: a student by code, another person by name however it is typed.
    Linhas AS MATERIALIZED (
        SELECT J.*, CASE WHEN J.Tip_Alu = 'O' THEN 'O:' || upper(btrim(J.Nom_Alu)) ELSE 'M:' || J.Cod_Alu END AS Pessoa
          FROM FnLinhasProduto(pProdutos) J),
    -- Kept, as the prices below: read where they are used, SpCalculaLivro's formulas would be written out
    -- again in every expression that reads a price, and built again on every call.
    L AS MATERIALIZED (
        SELECT J.*, P.Flg_TipPrd, P.Flg_Cjt, P.Flg_Sit, P.Cod_Cur, P.Num_Niv,
               -- A whole number that fits the quantity column; any other is refused as one. The blanks around
               -- are the ones the casts skip: a space of another script would pass \s and fail the cast.
               CASE WHEN J.Qtd ~ '^[ \t\n\v\f\r]*[0-9]{1,9}[ \t\n\v\f\r]*$' THEN J.Qtd::integer END AS Quantidade,
               CASE WHEN J.Pco_Unit ~ '^[ \t\n\v\f\r]*[0-9]+([.][0-9]+)?[ \t\n\v\f\r]*$' THEN J.Pco_Unit::numeric END
                   AS Preco,
               CASE WHEN coalesce(btrim(J.Pco_Unit3X), '') = '' THEN 0
                    WHEN J.Pco_Unit3X ~ '^[ \t\n\v\f\r]*[0-9]+([.][0-9]+)?[ \t\n\v\f\r]*$' THEN J.Pco_Unit3X::numeric END
                   AS Preco3X,
               CASE J.Flg_Prz WHEN '1' THEN 1 WHEN '2' THEN 2 WHEN '3' THEN 3 END AS Plano,
               -- The same product of the same buyer on another line (the few lines read again: a window would
               -- cost a sort on every call). A row without buyer or product is refused for that first.
               EXISTS (SELECT 1 FROM Linhas J2
                        WHERE J2.Tip_Alu = J.Tip_Alu AND J2.Pessoa = J.Pessoa AND J2.Cod_Prd = J.Cod_Prd
                          AND J2.Ord <> J.Ord) AS Repetido,
               coalesce(C.nVlrCjtPla1, round(P.Prc_Vis, 2)) AS Vista, C.nVlrCjtPla2 AS Par2, C.nVlrCjtPla3Par1 AS Par3a,
               C.nVlrCjtPla3Par2 AS Par3b
          FROM Linhas J
          LEFT JOIN TbProdutos P ON P.Cod_Prd = J.Cod_Prd
          -- Books and sets only: other products are sold for cash at their price.
          LEFT JOIN LATERAL (SELECT * FROM SpCalculaLivro(P.Flg_Cjt, P.Prc_Vis)
                              WHERE P.Flg_TipPrd IN ('L', 'C') OFFSET 0) C ON true),
    -- Only the columns read further on: the rows are kept, and every column costs on every call.
    V AS (
        SELECT L.Ord, L.Cod_Alu, L.Tip_Alu, L.Nom_Alu, L.Pessoa, L.Cod_Prd, L.Flg_TipPrd, L.Cod_Cur, L.Num_Niv,
               L.Quantidade, L.Plano, L.Preco, L.Preco3X,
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
                    WHEN L.Repetido THEN 5
                    WHEN L.Preco IS NULL OR L.Preco3X IS NULL THEN 6
                    ELSE 0 END AS Falha
          FROM L),
    Livros AS (
        SELECT V.Ord, B.Cod_Prd, V.Quantidade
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
          FROM (VALUES ('RL'), ('RP')) T (Tip_Ope)
          LEFT JOIN LATERAL (SELECT * FROM TbOpeCaixa O WHERE O.Tip_Ope = T.Tip_Ope ORDER BY O.Cod_Ope LIMIT 1) O ON true
          LEFT JOIN TbUnidades U ON U.Sgl_Uni = pSglUni
         WHERE EXISTS (SELECT 1 FROM V WHERE V.Tip_Ope = T.Tip_Ope))
    SELECT F.Falha, F.Preco, F.Plano, F.Total, F.Linhas, F.Alunos, Par.DoCaixa,
           (SELECT min(B.Ord) FROM Livros B WHERE B.Cod_Prd IS NULL),
           Opes.Contas, Opes.Falha, S.Produtos, S.Quantidades
      INTO vFalha, vPreco, vPlano, Total, vLinhas, Alunos, vDoCaixa, vSemLivros, vContas, vFalhaOpe,
           vProdutos, vQuantidades
      FROM (SELECT min(ARRAY[V.Ord, V.Falha]) FILTER (WHERE V.Falha <> 0) AS Falha,
                   min(ARRAY[V.Ord, V.PrecoServidor])
                       FILTER (WHERE round(V.Preco, 2) <> V.PrecoServidor
                                  OR round(V.Preco3X, 2) <> V.Preco3XServidor) AS Preco,
                   max(V.Plano) AS Plano, sum(V.Quantidade * V.Unitario) AS Total,
                   array_agg(ROW(V.Ord, V.Pessoa, V.Tip_Ope, V.Tip_Alu, V.Cod_Alu, V.Nom_Alu, V.Cod_Prd, V.Quantidade,
                                 V.Unitario, V.Aliquota, V.Quantidade * V.Unitario)::TpLinhaVenda) AS Linhas,
                   array_agg(V.Cod_Alu) FILTER (WHERE V.Tip_Alu = 'M') AS Alunos
              FROM V) F
     CROSS JOIN Opes
     CROSS JOIN (SELECT array_agg(Saida.Cod_Prd) AS Produtos, array_agg(Saida.Qtd) AS Quantidades FROM Saida) S
      LEFT JOIN Par ON true;
    IF vFalha IS NOT NULL THEN
        RAISE EXCEPTION '%', format(CASE vFalha[2]
            WHEN 1 THEN 'O comprador do produto %s deve ser um aluno da filial ("M") ou outra pessoa com nome ("O").'
            WHEN 2 THEN 'O produto %s não está ativo ou não é do tipo informado; refaça a seleção dos produtos.'
            WHEN 3 THEN 'A quantidade do produto %s deve ser um número inteiro de pelo menos 1.'
            WHEN 4 THEN 'A forma de pagamento do produto %s não é permitida.'
            WHEN 5 THEN 'O produto %s está mais de uma vez para o mesmo comprador neste recebimento.'
            ELSE 'O preço do produto %s informado não é um número.' END, FnProdutoDaLinha(pProdutos, vFalha[1]));
    END IF;
    IF vPreco IS NOT NULL THEN
        RAISE EXCEPTION 'O preço do produto % mudou (%). Refaça a seleção dos produtos.',
            FnProdutoDaLinha(pProdutos, vPreco[1]), FnTextoValor(vPreco[2]);
    END IF;
    -- The pre-dated cheques counted by a path, not a query: a query's executor costs every sale.
    IF vPlano - 1 > coalesce(jsonb_array_length(
                                 jsonb_path_query_array(pCheques, 'strict $[*] ? (@.Flg_Tip == "P")')), 0) THEN
        RAISE EXCEPTION 'A venda a prazo em % parcelas exige % cheque(s) pré-datado(s) neste recebimento.', vPlano,
            vPlano - 1;
    END IF;
    IF vSemLivros IS NOT NULL THEN
        RAISE EXCEPTION 'O conjunto % não tem livros cadastrados e não pode ser vendido.',
            FnProdutoDaLinha(pProdutos, vSemLivros);
    END IF;

    -- The balances locked in product order, so two cashiers selling the same products never wait crosswise, and
    -- taken only where they suffice; the first product whose balance did not.
    IF vDoCaixa THEN
        -- Read by key (the generic plan would otherwise merge with the whole balance index to get the order).
        WITH S AS (SELECT * FROM unnest(vProdutos, vQuantidades) AS S (Cod_Prd, Qtd)),
        Trava AS MATERIALIZED (
            SELECT B.Cod_Prd FROM TbSaldoBCX B
             WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCX AND B.Cod_Prd = ANY (vProdutos)
             ORDER BY B.Cod_Prd FOR UPDATE OF B),
        Tomados AS (
            UPDATE TbSaldoBCX B SET Qtd_Sld = B.Qtd_Sld - S.Qtd FROM Trava T JOIN S ON S.Cod_Prd = T.Cod_Prd
             WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCX AND B.Cod_Prd = T.Cod_Prd AND B.Qtd_Sld >= S.Qtd
            RETURNING B.Cod_Prd)
        SELECT min(S.Cod_Prd) INTO vFalta FROM S WHERE NOT EXISTS (SELECT 1 FROM Tomados T WHERE T.Cod_Prd = S.Cod_Prd);
    ELSE
        WITH S AS (SELECT * FROM unnest(vProdutos, vQuantidades) AS S (Cod_Prd, Qtd)),
        Trava AS MATERIALIZED (
            SELECT E.Cod_Prd FROM TbSaldoEtq E WHERE E.Cod_Prd = ANY (vProdutos) ORDER BY E.Cod_Prd FOR UPDATE OF E),
        Secretaria AS (
            UPDATE TbSaldoEtq E SET Qtd_SldSec = E.Qtd_SldSec - S.Qtd FROM Trava T JOIN S ON S.Cod_Prd = T.Cod_Prd
             WHERE E.Cod_Prd = T.Cod_Prd AND E.Qtd_SldSec >= S.Qtd
            RETURNING E.Cod_Prd, S.Qtd, E.Qtd_SldGer, E.Qtd_SldSec),
        Tomados AS (
            INSERT INTO TbMovEtq (Num_Mov, Cod_Prd, Cod_TipMov, Tip_Loc, Qde_Mov, Num_BCX, Cod_UsuTra, Dat_Mov,
                                  Qtd_SldGer, Qtd_SldSec, Sgl_Uni, Dat_Cri)
            SELECT nextval('dbo.SqNumMovEtq'), X.Cod_Prd, 'S', 'S', X.Qtd, pNumBCX, pCodUsu, vAgora, X.Qtd_SldGer,
                   X.Qtd_SldSec, pSglUni, vAgora
              FROM Secretaria X
            RETURNING Cod_Prd)
        SELECT min(S.Cod_Prd) INTO vFalta FROM S WHERE NOT EXISTS (SELECT 1 FROM Tomados T WHERE T.Cod_Prd = S.Cod_Prd);
    END IF;
    IF vFalta IS NOT NULL THEN
        RAISE EXCEPTION '% do produto %.', CASE WHEN vDoCaixa THEN 'Estoque do Caixa insuficiente'
                                                 ELSE 'Estoque insuficiente' END, vFalta;
    END IF;
    IF vFalhaOpe IS NOT NULL THEN
        RAISE EXCEPTION 'A operação de caixa "%" não está cadastrada com conta de crédito; recebimento não '
                        'efetuado.', vFalhaOpe;
    END IF;

    -- One document per buyer and operation, at the first line of each, in the basket's order, with its lines,
    -- its totals and its movement, numbered from the bulletin's counter.
    WITH X AS MATERIALIZED (SELECT * FROM unnest(vLinhas) X),
    D AS MATERIALIZED (
        -- The document codes are drawn in the documents' order, which D then keeps.
        SELECT nextval(vSequenciaNF)::integer AS Cod_NF, X.Pessoa, X.Tip_Ope, G.*
          FROM X
         CROSS JOIN LATERAL (
               SELECT min(X2.Tip_Alu) AS Tip_Alu, min(X2.Cod_Alu) AS Cod_Alu, min(X2.Nom_Alu) AS Nom_Alu,
                      sum(X2.Total) AS Total, sum(X2.Total) FILTER (WHERE X2.Aliquota > 0) AS Base,
                      round(sum(X2.Total * X2.Aliquota / 100), 2) AS ICMS
                 FROM X X2 WHERE X2.Pessoa = X.Pessoa AND X2.Tip_Ope = X.Tip_Ope) G
         WHERE NOT EXISTS (SELECT 1 FROM X X2 WHERE X2.Pessoa = X.Pessoa AND X2.Tip_Ope = X.Tip_Ope
                                                AND X2.Ord < X.Ord)),
    DA AS (
        SELECT D.*, A.Nom_Alu AS NomAluno, vContas->D.Tip_Ope AS Conta,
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
          FROM DA D),
    Itens AS (
        INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot, Per_ICMS)
        SELECT D.Cod_NF, pSglUni, X.Cod_Prd, X.Quantidade, X.Unitario, X.Total, X.Aliquota
          FROM X JOIN D ON D.Pessoa = X.Pessoa AND D.Tip_Ope = X.Tip_Ope),
    Movimentos AS (
        INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu, Tip_Alu,
                              Cod_NF, Flg_Rec)
        SELECT pSglUni, pNumBCX,
               pAut + (SELECT count(*) FROM D D2 WHERE D2.Total <> 0 AND D2.Cod_NF <= D.Cod_NF), D.Total, 0,
               D.Conta->>'num_cnt', D.Conta->>'dsc_his',
               CASE WHEN D.Tip_Alu = 'M' THEN D.Cod_Alu END,
               CASE WHEN D.Tip_Alu = 'M' THEN D.NomAluno ELSE D.Nom_Alu END, D.Tip_Alu, D.Cod_NF, 'S'
          FROM DA D WHERE D.Total <> 0),
    -- The documents in their codes' order (D holds them in the order they were drawn) and their movements' count,
    -- which moves the bulletin's counter.
    N AS (SELECT array_agg(D.Cod_NF) AS Docs, count(*) FILTER (WHERE D.Total <> 0) AS Movimentos FROM D),
    Contador AS (
        UPDATE TbBCX SET Num_AutUlt = pAut + N.Movimentos FROM N
         WHERE Sgl_Uni = pSglUni AND Num_BCX = pNumBCX AND N.Movimentos > 0)
    SELECT N.Docs, pAut + N.Movimentos INTO Docs, Aut FROM N;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnRecebeProdutos(varchar, integer, integer, integer, jsonb, jsonb)
    FROM PUBLIC, "Usuarios";

-- The cheques of a receipt of products only (pCodAlu its student, pAlunos the students who bought): whether the
-- receipt is the own branch's (Propria), their sum (Valor) and the first cheque value that is not a finite number
-- (NaoFinito); when there is none, each cheque checked as the receipt checks it (FalhaCheque, and the failing row
-- in DadosCheque), and all written when they all pass on the own branch. Small statements: the values are
-- measured one by one only when the receipt did not find them all plainly numbers (pValoresSimples), and the
-- failing row is read again only for its message.
DROP FUNCTION IF EXISTS dbo.FnGravaChequesProdutos(varchar, integer, jsonb, integer, integer[]);
CREATE OR REPLACE FUNCTION dbo.FnGravaChequesProdutos(pSglUni varchar, pNumBCX integer, pCheques jsonb,
                                                     pCodAlu integer, pAlunos integer[], pValoresSimples boolean,
                                                     OUT Propria boolean, OUT Valor numeric, OUT NaoFinito text,
                                                     OUT FalhaCheque integer, OUT DadosCheque jsonb)
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vAlunoConfere boolean := FnAlunoDoRecebimento(pCodAlu, pAlunos);
    vFalha bigint[];
BEGIN
    Propria := EXISTS (SELECT 1 FROM TbParametros P WHERE P.Sgl_Uni = pSglUni);
    IF NOT pValoresSimples THEN
        NaoFinito := (SELECT min(FnValorNaoFinito(C.Vlr_Chq, 'Vlr_Chq')) FROM FnLinhasCheque(pCheques) C);
        IF NaoFinito IS NOT NULL THEN
            RETURN;
        END IF;
    END IF;
    WITH Cheques AS MATERIALIZED (SELECT * FROM FnChequesRecebimento(pCheques, pCodAlu, vAlunoConfere)),
    Resumo AS (
        SELECT min(ARRAY[C.Ord, C.Falha]) FILTER (WHERE C.Falha <> 0) AS Falha, sum(C.Vlr_Chq::numeric) AS Valor
          FROM Cheques C),
    Emitidos AS (
        INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip,
                               Dat_Dep, Cod_Alu, Nom_Alu)
        SELECT pSglUni, pNumBCX, J.Num_Banco, J.Num_Agc, J.Num_Cnt, J.Num_Chq, J.Vlr_Chq::numeric, J.Flg_Sta, J.Flg_Tip,
               J.Dat_Dep, J.Cod_Alu, J.Nom_Alu
          FROM Cheques J
         WHERE Propria AND (SELECT R.Falha IS NULL FROM Resumo R))
    SELECT R.Falha, R.Valor INTO vFalha, Valor FROM Resumo R;
    IF vFalha IS NOT NULL THEN
        FalhaCheque := vFalha[2];
        DadosCheque := (SELECT to_jsonb(C) FROM FnChequesRecebimento(pCheques, pCodAlu, vAlunoConfere) C
                         WHERE C.Ord = vFalha[1]);
    END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnGravaChequesProdutos(varchar, integer, jsonb, integer, integer[], boolean)
    FROM PUBLIC, "Usuarios";
