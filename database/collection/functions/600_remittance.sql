-- Remittance of open instalments to the bank (Tolbrin's "GERAR REMESSA DE COBRANÇA").

-- The bank refuses a payer whose address is incomplete: a placeholder or missing CEP, a missing address,
-- district or city, or an address longer than the file's 40 positions. One predicate for the report of the
-- students left out, the count and the marking.
CREATE OR REPLACE FUNCTION dbo.FnEnderecoIncorreto(pCep varchar, pEnd varchar, pBai varchar, pCid varchar)
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
SELECT coalesce(btrim(pCep), '') IN ('', '00000-000', '11111-111', '22222-222', '33333-333', '44444-444', '55555-555',
                                     '66666-666', '77777-777', '88888-888', '99999-999', '12345-678')
    OR coalesce(btrim(pEnd), '') = '' OR coalesce(btrim(pBai), '') = '' OR coalesce(btrim(pCid), '') = ''
    OR length(pEnd) > 40
$$;

-- The open instalments never sent whose due date falls in the interval, of enrolled students ("MP") who take
-- the bank's slip: what a remittance considers before the address and the amounts are judged. The first
-- instalment of a plan and fully discounted ones are paid at the desk.
CREATE OR REPLACE FUNCTION dbo.FnParcelasRemessa(pDatIni date, pDatFim date)
RETURNS TABLE (Num_Per varchar, Cod_Alu integer, Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint,
               Pla_Pgto smallint, Num_Par smallint, Flg_FF char(1), Sgl_Uni char(3), Via_HE char(1),
               EnderecoIncorreto boolean)
LANGUAGE sql STABLE
AS $$
SELECT f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par, m.Flg_FF, m.Sgl_Uni,
       m.Via_HE::char(1), dbo.FnEnderecoIncorreto(a.CEP_Res, a.End_Res, a.Bai_Res, a.Cid_Res)
  FROM dbo.TbFF f
  JOIN dbo.TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Cur = f.Cod_Cur AND m.Num_Niv = f.Num_Niv
                    AND m.Num_Tur = f.Num_Tur AND m.Cod_Alu = f.Cod_Alu
  JOIN dbo.TbAlunos a ON a.Cod_Alu = f.Cod_Alu
 WHERE f.Dat_Ven >= pDatIni AND f.Dat_Ven < pDatFim + 1
   AND f.Cod_Bxa IS NULL AND f.CodSeqRem IS NULL
   AND f.Num_Par <> 1 AND coalesce(f.Per_Des, 0) < 100
   AND m.Flg_Mat = 'MP' AND a.Flg_Cob = 'S'
$$;

-- The report of step one: one row per instalment of a student with a bad address.
CREATE OR REPLACE FUNCTION dbo.FnAlunosEnderecoIncorreto(pDatIni date, pDatFim date)
RETURNS TABLE (Nom_Alu varchar, Cod_Alu integer, Bai_Res varchar, Cid_Res varchar, CEP_Res varchar, End_Res varchar)
LANGUAGE sql STABLE
AS $$
SELECT a.Nom_Alu, a.Cod_Alu, a.Bai_Res, a.Cid_Res, a.CEP_Res, a.End_Res
  FROM dbo.FnParcelasRemessa(pDatIni, pDatFim) p
  JOIN dbo.TbAlunos a ON a.Cod_Alu = p.Cod_Alu
 WHERE p.EnderecoIncorreto
 ORDER BY a.Nom_Alu, a.Cod_Alu
$$;

-- The titles a remittance of the interval sends, priced as the financial record prices them with the fine
-- left out (a title goes to the bank before it is due): value, discount, the level's balance on its first open
-- instalment, the bank fee. A title with nothing to collect, or whose price fails, is not sent. Vlr_APagar is
-- the amount without the fee, which the file adds.
CREATE OR REPLACE FUNCTION dbo.FnTitulosRemessa(pDatIni date, pDatFim date)
RETURNS TABLE (Num_Per varchar, Cod_Alu integer, Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint,
               Pla_Pgto smallint, Num_Par smallint, VlrPar numeric, VlrDebCre numeric, FlgDebCre char(1),
               VlrTarCob numeric, Vlr_APagar numeric)
LANGUAGE sql STABLE
AS $$
-- Each student priced once; of his open instalments, those the interval holds.
WITH s AS (
    SELECT p.Num_Per, p.Cod_Alu,
           array_agg(concat_ws('/', p.Cod_Cur, p.Num_Niv, p.Num_Tur, p.Pla_Pgto, p.Num_Par)) AS Chaves
      FROM dbo.FnParcelasRemessa(pDatIni, pDatFim) p, dbo.TbParametros tp
     WHERE p.Flg_FF = 'A' AND p.Sgl_Uni = tp.Sgl_Uni AND p.Via_HE = 'N' AND NOT p.EnderecoIncorreto
     GROUP BY p.Num_Per, p.Cod_Alu)
SELECT v.Num_Per, v.Cod_Alu, v.Cod_Cur, v.Num_Niv, v.Num_Tur, v.Pla_Pgto, v.Num_Par, v.VlrPar, v.VlrDebCre,
       v.FlgDebCre, v.VlrTarCob, v.VlrPagar - v.VlrTarCob
  FROM s
 CROSS JOIN LATERAL dbo.FnValorParcelaAberta(s.Num_Per, s.Cod_Alu, false, true) v
 WHERE concat_ws('/', v.Cod_Cur, v.Num_Niv, v.Num_Tur, v.Pla_Pgto, v.Num_Par) = ANY (s.Chaves)
   AND coalesce(v.Erro, 0) = 0 AND v.VlrPagar > 0
$$;

-- The check digit of the bank's our number: modulo 11 over the portfolio's last two digits followed by the
-- eleven digits of the number, weights 2 to 7 repeating from the right (2765432765432 from the left); remainder 0
-- gives "0", 1 gives "P", any other 11 minus the remainder. A branch may store its portfolio as '9', '09' or the
-- file's '009': zeros go in front before the last two digits are taken (lpad alone would cut '009' to '00').
-- PL/pgSQL: a batch numbers thousands of titles, and a plain SQL body with a FROM clause is never inlined, so each
-- call would run its own query.
CREATE OR REPLACE FUNCTION dbo.FnDigNossoNumero(pCarteira varchar, pNumero varchar)
RETURNS char(1)
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
    vDigitos text := right('00' || btrim(coalesce(pCarteira, '')), 2) || lpad(pNumero, 11, '0');
    vSoma integer := 0;
BEGIN
    FOR i IN 1 .. 13 LOOP
        vSoma := vSoma + substr(vDigitos, i, 1)::integer * (7 - (i + 4) % 6);
    END LOOP;
    RETURN substr('0P987654321', vSoma % 11 + 1, 1);
END
$$;

-- The fine a title states on its slip: one day late, as the suite's fine rule computes it.
DROP FUNCTION IF EXISTS dbo.SpCalculaMultaTBN(varchar, numeric);
CREATE FUNCTION dbo.SpCalculaMultaTBN(pNumPer varchar, pVlrPar numeric)
RETURNS numeric
LANGUAGE sql STABLE
AS $$
SELECT m.VlrMul FROM dbo.SpCalculaMulta(pNumPer, pVlrPar, 1) m
$$;

-- Generates batch pCodSeqRem of the interval in the caller's transaction: records the batch, marks the
-- eligible titles with it, their document and our numbers and the amounts billed, and returns the file's rows
-- in title-key order. Generations of a branch take turns; a title settled or sent meanwhile by another
-- workstation is skipped, and a receipt of a marked title waits for the commit.
DROP FUNCTION IF EXISTS dbo.SpGeraRemCobBco(integer, date, date);
CREATE FUNCTION dbo.SpGeraRemCobBco(pCodSeqRem integer, pDatIni date, pDatFim date)
RETURNS TABLE (Num_Per varchar, Cod_Alu integer, Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint,
               Pla_Pgto smallint, Num_Par smallint, NNumBco varchar, DigNNumBco char(1), NNumDoc varchar,
               Dat_Ven timestamp, Nom_Alu varchar, End_Res varchar, CEP_Res varchar, VlrTarCob numeric,
               Vlr_APagar numeric, Per_Des numeric, Per_DebCreAcu numeric, Flg_DebCre char(1), Vlr_Multa numeric)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    vCodUsu integer;
    vFilial char(3);
    vCarteira varchar;
BEGIN
    PERFORM ExigeDireito('MnuRemessa', 'Usuário sem permissão para gerar remessa de cobrança.');
    vCodUsu := ExigeUsuarioAtivo();
    IF pCodSeqRem IS NULL OR pCodSeqRem <= 0 OR pDatIni IS NULL OR pDatFim IS NULL OR pDatFim < pDatIni THEN
        RAISE EXCEPTION 'Informe o número do lote e um intervalo de vencimentos válido.';
    END IF;
    SELECT p.Sgl_Uni, u.CartCobBco INTO vFilial, vCarteira
      FROM TbParametros p LEFT JOIN TbUnidades u ON u.Sgl_Uni = p.Sgl_Uni;
    IF vFilial IS NULL THEN
        RAISE EXCEPTION 'Os parâmetros da filial não estão cadastrados.';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('TbRemBco'), hashtext(vFilial));
    -- The batch number is the one the program has just drawn (its counter row stays locked until commit): any
    -- other would leave the counter behind, or push it past the last number it can give.
    IF pCodSeqRem IS DISTINCT FROM (SELECT s.Num_Seq FROM TbCtrSequencia s WHERE s.Nom_Seq = 'CODSEQREM') THEN
        RAISE EXCEPTION 'O lote % não é o número de remessa obtido para esta geração.', pCodSeqRem;
    END IF;
    IF EXISTS (SELECT 1 FROM TbRemBco r WHERE r.CodSeqRem = pCodSeqRem) THEN
        RAISE EXCEPTION 'O lote % já foi gerado.', pCodSeqRem USING ERRCODE = 'unique_violation';
    END IF;
    INSERT INTO TbRemBco (CodSeqRem, DatRem, Cod_Usu) VALUES (pCodSeqRem, current_date, vCodUsu);

    -- One statement: the titles priced once and numbered in key order from a block of document numbers drawn
    -- at once; the UPDATE's WHERE repeats the open-and-unsent test on the row itself, so a row settled or sent
    -- meanwhile is judged anew and skipped (its number stays unused).
    RETURN QUERY
    WITH t AS MATERIALIZED (
        SELECT e.*, row_number() OVER (ORDER BY e.Num_Per, e.Cod_Alu, e.Cod_Cur, e.Num_Niv, e.Num_Tur, e.Pla_Pgto,
                                               e.Num_Par) AS Ordem,
               count(*) OVER () AS Qtd
          FROM FnTitulosRemessa(pDatIni, pDatFim) e),
    -- The highest document number a title holds: numbers given before the counter (a branch's earlier data)
    -- are never given again.
    m AS (SELECT coalesce(max(f.NNumDoc)::bigint, 0) AS Maior FROM TbFF f WHERE f.NNumDoc ~ '^[0-9]{10}$'),
    c AS (
        INSERT INTO TbCtrSequencia AS s (Nom_Seq, Num_Seq)
        VALUES ('NNUMDOC', (SELECT m.Maior FROM m) + (SELECT count(*) FROM t))
        ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(s.Num_Seq, (SELECT m.Maior FROM m)) + (SELECT count(*) FROM t)
        RETURNING s.Num_Seq AS Ultimo),
    n AS (
        SELECT t.*, lpad((c.Ultimo - t.Qtd + t.Ordem)::text, 10, '0') AS Doc FROM t, c),
    u AS (
        UPDATE TbFF f
           SET CodSeqRem = pCodSeqRem, VlrTarCob = n.VlrTarCob, Vlr_Par = n.VlrPar,
               Vlr_DebCre = n.VlrDebCre, Flg_DebCre = n.FlgDebCre,
               NNumDoc = n.Doc, NNumBco = '0' || n.Doc, DigNNumBco = FnDigNossoNumero(vCarteira, '0' || n.Doc)
          FROM n
         WHERE f.Num_Per = n.Num_Per AND f.Cod_Alu = n.Cod_Alu AND f.Cod_Cur = n.Cod_Cur AND f.Num_Niv = n.Num_Niv
           AND f.Num_Tur = n.Num_Tur AND f.Pla_Pgto = n.Pla_Pgto AND f.Num_Par = n.Num_Par
           AND f.Cod_Bxa IS NULL AND f.CodSeqRem IS NULL
        RETURNING f.*, n.Vlr_APagar)
    SELECT u.Num_Per, u.Cod_Alu, u.Cod_Cur, u.Num_Niv, u.Num_Tur, u.Pla_Pgto, u.Num_Par, u.NNumBco, u.DigNNumBco,
           u.NNumDoc, u.Dat_Ven::timestamp, a.Nom_Alu, a.End_Res, a.CEP_Res, u.VlrTarCob, u.Vlr_APagar,
           coalesce(u.Per_Des, 0), coalesce(s.Per_DebCreAcu, 0), s.Flg_DebCre,
           CASE WHEN u.Flg_Mul = 'N' THEN 0 ELSE m.VlrMul END
      FROM u
      JOIN TbAlunos a ON a.Cod_Alu = u.Cod_Alu
      -- SpCalculaMultaTBN's fine, one day late, in the statement itself rather than one call per title.
     CROSS JOIN LATERAL SpCalculaMulta(u.Num_Per, u.Vlr_APagar, 1) m
      LEFT JOIN TbSaldoDebCre s ON s.Num_Per = u.Num_Per AND s.Cod_Alu = u.Cod_Alu AND s.Cod_Cur = u.Cod_Cur
                               AND s.Num_Niv = u.Num_Niv
     ORDER BY u.Num_Per, u.Cod_Alu, u.Cod_Cur, u.Num_Niv, u.Num_Tur, u.Pla_Pgto, u.Num_Par;
    IF NOT FOUND THEN
        RAISE EXCEPTION E'Não existe alunos para esta remessa ou \r\nnão há alunos assinalados para receber boleta bancária';
    END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpGeraRemCobBco(integer, date, date) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpGeraRemCobBco(integer, date, date) TO "Usuarios";

-- The remittance and return marks are written by the collection's functions only.
REVOKE UPDATE (CodSeqRem, NNumBco, DigNNumBco, NNumDoc, CodSeqRet) ON dbo.TbFF FROM "Usuarios";
-- A batch's number, day and author are the generation's; the return's processing on the user's connection only
-- counts the titles the bank accepted.
REVOKE UPDATE ON dbo.TbRemBco FROM "Usuarios";
GRANT UPDATE (QtdTitAct) ON dbo.TbRemBco TO "Usuarios";

-- The accepted count only grows as returns are processed; the owner's functions and the build pass.
CREATE OR REPLACE FUNCTION dbo.TgQtdTitActSoCresce()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF NEW.QtdTitAct < OLD.QtdTitAct AND NOT FnDonoDoEsquema() THEN
        RAISE EXCEPTION 'A quantidade de títulos aceitos da remessa % não pode diminuir.', OLD.CodSeqRem
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgDonoGuarda ON dbo.TbRemBco;
CREATE TRIGGER TgDonoGuarda BEFORE UPDATE OF QtdTitAct ON dbo.TbRemBco FOR EACH ROW
    EXECUTE FUNCTION dbo.TgQtdTitActSoCresce();
