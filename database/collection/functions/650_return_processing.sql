-- Processing of a bank return (Tolbrin's "PROCESSAR RETORNO DE COBRANÇA"), in the caller's transaction: the
-- return recorded and numbered, the rejected titles freed, the liquidations booked into the caller's open
-- bulletin. Every refusal raises, so nothing is half-written.

-- A company code as the returns keep it: digits without leading zeros.
CREATE OR REPLACE FUNCTION dbo.FnCodEmpBcoRetorno(pCodigo varchar)
RETURNS varchar
LANGUAGE sql IMMUTABLE
AS $$
SELECT CASE WHEN btrim(pCodigo) ~ '^[0-9]+$' THEN coalesce(nullif(ltrim(btrim(pCodigo), '0'), ''), '0') END
$$;

-- Records the return of notice pAviso of the branch's company on the caller's open bulletin and gives its
-- number. The counter row is taken first, so two workstations processing at once take turns and the second
-- sees what the first committed: the same file (pSha256) or the same notice of the company is refused. A notice
-- answered lower than the last was confirmed by the user; when notice + counter is taken, the counter value
-- rises until free, so CodSeqRet stays unique and CodSeqRet - CodSeqRetAux is always the notice.
DROP FUNCTION IF EXISTS dbo.SpGravaRetBco(varchar, integer, date, integer, bytea);
CREATE FUNCTION dbo.SpGravaRetBco(pCodEmpBco varchar, pAviso integer, pDatRet date, pNumBCX integer, pSha256 bytea)
RETURNS TABLE (CodSeqRet integer, CodSeqRetAux integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    vCodUsu integer;
    vFilial varchar := FnFilialPropria();
    vEmpresa varchar := FnCodEmpBcoRetorno(pCodEmpBco);
    vAux integer;
    vPrimeiro integer;
    vLote text := lpad(pAviso::text, 5, '0');
BEGIN
    PERFORM ExigeDireito('MnuRetorno', 'Usuário sem permissão para processar retorno de cobrança.');
    vCodUsu := ExigeUsuarioAtivo();
    -- The notice is the file's five digits, the credit date a day.
    IF pAviso IS NULL OR pAviso < 0 OR pAviso > 99999 OR pDatRet IS NULL OR NOT isfinite(pDatRet)
       OR length(pSha256) IS DISTINCT FROM 32 THEN
        RAISE EXCEPTION 'Informe o número do aviso, a data de crédito e a identificação do arquivo de retorno.';
    END IF;
    IF vEmpresa IS NULL OR vEmpresa IS DISTINCT FROM
       (SELECT FnCodEmpBcoRetorno(U.CodEmpBco) FROM TbUnidades U WHERE U.Sgl_Uni = vFilial) THEN
        RAISE EXCEPTION 'Arquivo pode não ser de retorno de cobrança ou pode estar DANIFICADO. Favor verificar o arquivo.';
    END IF;
    PERFORM FnTravaBcxDoUsuario(vFilial, pNumBCX, vCodUsu);

    UPDATE TbSequencias S SET CodSeqRetAux = S.CodSeqRetAux + 1 RETURNING S.CodSeqRetAux - 1 INTO vAux;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'O contador de retornos (TbSequencias) não está cadastrado.';
    END IF;
    IF EXISTS (SELECT 1 FROM TbRetBco R
                WHERE R.Sha256 = pSha256 OR (R.CodEmpBco = vEmpresa AND R.CodSeqRet - R.CodSeqRetAux = pAviso)) THEN
        RAISE EXCEPTION 'Lote % já foi processado. Favor Verificar o Arquivo.', vLote;
    END IF;
    vPrimeiro := vAux;
    WHILE EXISTS (SELECT 1 FROM TbRetBco R WHERE R.CodSeqRet = pAviso + vAux) LOOP
        vAux := vAux + 1;
    END LOOP;
    IF vAux <> vPrimeiro THEN
        UPDATE TbSequencias SET CodSeqRetAux = vAux + 1;
    END IF;
    -- Written by the caller's own transaction, not a subtransaction: the booking knows its return by that.
    INSERT INTO TbRetBco (CodSeqRet, CodSeqRetAux, CodEmpBco, DatRet, Sgl_Uni, Num_BCX, Sha256)
    VALUES (pAviso + vAux, vAux, vEmpresa, pDatRet, vFilial, pNumBCX, pSha256)
    ON CONFLICT DO NOTHING;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Lote % já foi processado. Favor Verificar o Arquivo.', vLote;
    END IF;
    RETURN QUERY SELECT pAviso + vAux, vAux;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpGravaRetBco(varchar, integer, date, integer, bytea) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpGravaRetBco(varchar, integer, date, integer, bytea) TO "Usuarios";

-- The rejected titles of return pCodLotRet (the title key and NNumDoc) are freed for a new remittance: only an
-- open instalment whose key and document both match; a title re-sent under a new document, or paid, stays. Only
-- for a return registered on the caller's open bulletin, as its liquidations are booked. Gives the number of
-- instalments freed.
DROP FUNCTION IF EXISTS dbo.SpLiberaTitulosRet(jsonb);
DROP TYPE IF EXISTS dbo.TpTituloRetorno CASCADE;
CREATE TYPE dbo.TpTituloRetorno AS (
    Num_Per varchar, Cod_Alu integer, Cod_Cur integer, Num_Niv integer, Num_Tur integer, Pla_Pgto integer,
    Num_Par integer, NNumDoc varchar);

CREATE FUNCTION dbo.SpLiberaTitulosRet(pRejeitados dbo.TpTituloRetorno[], pCodLotRet integer)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
    vQtd integer;
BEGIN
    PERFORM ExigeDireito('MnuRetorno', 'Usuário sem permissão para processar retorno de cobrança.');
    IF NOT EXISTS (SELECT 1 FROM TbRetBco R
                     JOIN TbBCX B ON B.Sgl_Uni = R.Sgl_Uni AND B.Num_BCX = R.Num_BCX
                    WHERE R.CodSeqRet = pCodLotRet AND btrim(R.Sgl_Uni) = FnFilialPropria() AND B.Cod_Usu = vCodUsu
                      AND B.Flg_Sta = 'A') THEN
        RAISE EXCEPTION 'O retorno % não foi registrado em um BCX aberto do usuário; nenhum título foi liberado.',
            pCodLotRet;
    END IF;
    WITH Travadas AS (
        SELECT F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par
          FROM TbFF F JOIN unnest(pRejeitados) R
               ON F.Num_Per = R.Num_Per AND F.Cod_Alu = R.Cod_Alu AND F.Cod_Cur = R.Cod_Cur AND F.Num_Niv = R.Num_Niv
              AND F.Num_Tur = R.Num_Tur AND F.Pla_Pgto = R.Pla_Pgto AND F.Num_Par = R.Num_Par
              AND F.NNumDoc = R.NNumDoc
         WHERE F.Cod_Bxa IS NULL
         ORDER BY 1, 2, 3, 4, 5, 6, 7
           FOR UPDATE OF F),
    Livres AS (
        UPDATE TbFF F SET CodSeqRem = NULL, NNumBco = NULL, DigNNumBco = NULL, NNumDoc = NULL
          FROM Travadas T
         WHERE F.Num_Per = T.Num_Per AND F.Cod_Alu = T.Cod_Alu AND F.Cod_Cur = T.Cod_Cur AND F.Num_Niv = T.Num_Niv
           AND F.Num_Tur = T.Num_Tur AND F.Pla_Pgto = T.Pla_Pgto AND F.Num_Par = T.Num_Par
        RETURNING 1)
    SELECT count(*) INTO vQtd FROM Livres;
    RETURN vQtd;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpLiberaTitulosRet(dbo.TpTituloRetorno[], integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpLiberaTitulosRet(dbo.TpTituloRetorno[], integer) TO "Usuarios";

-- A liquidation line of a return as the program read it: the title key with Plano/Parcela, the document, the
-- dates and the amounts the bank sent.
DROP FUNCTION IF EXISTS dbo.SpRecebMovBco(integer, integer, varchar, jsonb, integer, date);
DROP TYPE IF EXISTS dbo.TpLiquidacaoRetorno CASCADE;
CREATE TYPE dbo.TpLiquidacaoRetorno AS (
    Num_Per varchar, Cod_Alu integer, Cod_Cur integer, Num_Niv integer, Num_Tur integer, Plano integer,
    Parcela integer, NNumDoc varchar, DatPagto date, Dat_Venc date, Vlr_Titulo numeric, Vlr_Pago numeric,
    Vlr_Multa numeric, IdentOcorr varchar, BcoCobrador varchar);

-- Books the liquidations of return pCodLotRet (in file order) into the caller's open bulletin pNumBCX and gives
-- each line back, in file order, with its flags; only for the return the same transaction recorded
-- (SpGravaRetBco). pRB is kept for the callers and not used.
--
-- A line settles the marked instalment holding its document, open, whose key matches the line's when the line
-- carries one (student not 0), and only the first line naming that document; any other line is recorded as a
-- liquidation not found (TbRetBcoErro code 1, FLG_ERRO_LIQ 'S') and books nothing. What was due is computed
-- here from the instalment as it was billed (price less discount, bank fee, carried balance) plus, when paid
-- after the due date, the fine of the slip (SpCalculaMultaTBN, none when the fine is released); a difference from
-- what the bank paid is recorded (code 2, FLG_ERRO_VALOR 'S') and the title is still settled. Movements, in file
-- order: per settled line the interest paid (RU: the file's, never more than the fine computed here), the bank
-- fee (TB) and the rest (RM, RF on the course line; all of it when the payment does not cover interest and fee),
-- credited with the student; then one debit (DC) of the settled total: the money is at the bank, so the drawer's
-- balance does not move.
CREATE FUNCTION dbo.SpRecebMovBco(pCodUsu integer, pNumBCX integer, pRB varchar,
                                  pLiquidacoes dbo.TpLiquidacaoRetorno[], pCodLotRet integer, pDatCre date)
RETURNS TABLE (Ord bigint, NNumDoc varchar, Num_Per varchar, Cod_Alu integer, Cod_Cur integer, Num_Niv integer,
               Num_Tur integer, Plano integer, Parcela integer, DatPagto date, Vlr_Pago numeric, FLG_ERRO_LIQ char(1),
               FLG_ERRO_VALOR char(1))
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
    vFilial varchar := FnFilialPropria();
    vAgora timestamp(0) := LOCALTIMESTAMP(0);
    vPerAtu varchar;
    vPerLV varchar;
    vContas varchar[];
    vHistoricos varchar[];
    vFalta text;
    vInvalida text;
    vLin record;
    vRestos jsonb;
    vResto record;
BEGIN
    IF pCodUsu IS DISTINCT FROM vCodUsu THEN
        RAISE EXCEPTION 'O retorno só pode ser processado pelo próprio usuário conectado.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM ExigeDireito('MnuRetorno', 'Usuário sem permissão para processar retorno de cobrança.');
    PERFORM FnTravaBcxDoUsuario(vFilial, pNumBCX, vCodUsu);
    SELECT min(format('Valor inválido na liquidação do documento %s.', coalesce(btrim(L.NNumDoc), '')))
      INTO vInvalida
      FROM unnest(pLiquidacoes) L
     -- An amount missing is no amount: it would settle the title with nothing booked for it.
     WHERE L.NNumDoc IS NULL OR L.DatPagto IS NULL OR NOT isfinite(L.DatPagto)
        -- The file's amounts have ten digits with the cents.
        OR NOT coalesce(L.Vlr_Pago >= 0 AND L.Vlr_Pago < 1e8, false)
        OR NOT coalesce(L.Vlr_Multa >= 0 AND L.Vlr_Multa < 1e8, false)
        OR NOT coalesce(L.Vlr_Titulo >= 0 AND L.Vlr_Titulo < 1e8, false)
        -- The file carries cents: a fraction of a cent cannot come from it.
        OR L.Vlr_Pago <> round(L.Vlr_Pago, 2) OR L.Vlr_Multa <> round(L.Vlr_Multa, 2)
        OR L.Vlr_Titulo <> round(L.Vlr_Titulo, 2);
    IF vInvalida IS NOT NULL THEN
        RAISE EXCEPTION '%', vInvalida;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbRetBco R
                    WHERE R.CodSeqRet = pCodLotRet AND btrim(R.Sgl_Uni) = vFilial AND R.Num_BCX = pNumBCX) THEN
        RAISE EXCEPTION 'O retorno % não foi registrado neste BCX da filial.', pCodLotRet;
    END IF;
    -- Only the processing of a file books its liquidations: with the return it records (its notice and file
    -- taken once), in the same transaction. A return recorded before is history.
    IF NOT EXISTS (SELECT 1 FROM TbRetBco R WHERE R.CodSeqRet = pCodLotRet AND R.xmin = pg_current_xact_id()::xid) THEN
        RAISE EXCEPTION 'O retorno % já foi processado: suas liquidações só são lançadas pelo processamento do '
                        'arquivo que o registra.', pCodLotRet USING ERRCODE = 'insufficient_privilege';
    END IF;
    SELECT P.Num_PerAtu, coalesce(NULLIF(btrim(P.sNumPerLV), ''), '9999/9') INTO vPerAtu, vPerLV
      FROM TbParametros P LIMIT 1;

    -- The accounts the booking needs, in this order: DC on its debit side, the others on their credit side.
    SELECT array_agg(C.Num_Cnt ORDER BY C.Ord), array_agg(C.Dsc_His ORDER BY C.Ord),
           (array_agg(T.Mensagem ORDER BY C.Ord) FILTER (WHERE C.Falha <> 0))[1]
      INTO vContas, vHistoricos, vFalta
      FROM FnContasOperacoes(vFilial, '{DC,RU,TB,RM,RF}', '{true,false,false,false,false}') C
      JOIN (VALUES (1, 'Não existe a Conta Contábil de Depósitos para a DG - Tolbrin.'),
                   (2, 'Não existe a Conta Contábil da Multa.'),
                   (3, 'Não existe a Conta Contábil da Tarifa Bancária.'),
                   (4, 'A operação de caixa "RM" não tem conta de crédito.'),
                   (5, 'A operação de caixa "RF" não tem conta de crédito.')) AS T(Ord, Mensagem) ON T.Ord = C.Ord;

    -- The enrolments of the documents' titles are locked before their instalments, as the desk's receipt and every
    -- writer of an enrolment take them.
    PERFORM 1 FROM TbMatricula Mt
      JOIN TbFF F ON F.Num_Per = Mt.Num_Per AND F.Cod_Alu = Mt.Cod_Alu AND F.Cod_Cur = Mt.Cod_Cur
                 AND F.Num_Niv = Mt.Num_Niv AND F.Num_Tur = Mt.Num_Tur
     WHERE F.NNumDoc = ANY (ARRAY(SELECT btrim(L.NNumDoc) FROM unnest(pLiquidacoes) L))
       AND F.CodSeqRem IS NOT NULL AND F.Cod_Bxa IS NULL
     ORDER BY Mt.Num_Per, Mt.Cod_Cur, Mt.Num_Niv, Mt.Num_Tur, Mt.Cod_Alu
       FOR NO KEY UPDATE OF Mt;

    -- In one statement: the open marked instalments of the documents locked in key order (so a cash-desk receipt
    -- of the same instalment waits or is waited for) and read as locked, so one the desk settled meanwhile no
    -- longer matches; each line matched; the errors recorded; and, from the same reading, the write-offs (the
    -- amounts billed kept, the payment, its date and the interest paid) and the movements, written as the cash
    -- desk writes its own.
    WITH L AS MATERIALIZED (
        SELECT E.n AS Ord, E.Num_Per, E.Cod_Alu, E.Cod_Cur, E.Num_Niv, E.Num_Tur, E.Plano, E.Parcela,
               btrim(E.NNumDoc)::varchar AS NNumDoc, E.DatPagto, E.Dat_Venc, E.Vlr_Titulo, E.Vlr_Pago, E.Vlr_Multa,
               E.BcoCobrador, row_number() OVER (PARTITION BY btrim(E.NNumDoc) ORDER BY E.n) = 1 AS Primeira
          FROM unnest(pLiquidacoes) WITH ORDINALITY AS E(Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Plano, Parcela,
                                                         NNumDoc, DatPagto, Dat_Venc, Vlr_Titulo, Vlr_Pago, Vlr_Multa,
                                                         IdentOcorr, BcoCobrador, n)),
    Travadas AS MATERIALIZED (
        SELECT F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par, F.NNumDoc, F.Vlr_Par,
               F.Per_Des, F.VlrTarCob, F.Vlr_DebCre, F.Flg_DebCre, F.Flg_Mul, F.Dat_Ven
          FROM TbFF F
         WHERE F.NNumDoc = ANY (ARRAY(SELECT L.NNumDoc FROM L)) AND F.CodSeqRem IS NOT NULL AND F.Cod_Bxa IS NULL
         ORDER BY F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par
           FOR UPDATE OF F),
    C AS MATERIALIZED (
        SELECT L.Ord, L.NNumDoc AS Doc, L.DatPagto, L.Vlr_Pago,
               -- The interest booked: what the bank states it took, never more than the fine computed here.
               least(L.Vlr_Multa, V.Multa) AS Juros, F.Num_Per IS NOT NULL AS Achada,
               F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par, F.Vlr_Par, F.VlrTarCob,
               F.Vlr_DebCre, F.Flg_DebCre, V.Titulo + V.Multa AS Devido, V.Multa, V.Titulo
          FROM L
          LEFT JOIN Travadas F
                 ON F.NNumDoc = L.NNumDoc AND L.Primeira
                AND (coalesce(L.Cod_Alu, 0) = 0
                     OR (F.Num_Per = L.Num_Per AND F.Cod_Alu = L.Cod_Alu AND F.Cod_Cur = L.Cod_Cur
                         AND F.Num_Niv = L.Num_Niv AND F.Num_Tur = L.Num_Tur AND F.Pla_Pgto = L.Plano
                         AND F.Num_Par = L.Parcela))
          LEFT JOIN LATERAL (
               SELECT B.Titulo,
                      CASE WHEN F.Flg_Mul = 'N' OR L.DatPagto <= F.Dat_Ven::date THEN 0
                           ELSE coalesce(SpCalculaMultaTBN(F.Num_Per, B.Titulo - coalesce(F.VlrTarCob, 0)), 0)
                      END AS Multa
                 FROM (SELECT coalesce(F.Vlr_Par, 0) - round(coalesce(F.Vlr_Par, 0) * coalesce(F.Per_Des, 0) * 0.01, 2)
                              + coalesce(F.VlrTarCob, 0)
                              + CASE F.Flg_DebCre WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END
                                * coalesce(F.Vlr_DebCre, 0) AS Titulo) B
                WHERE F.Num_Per IS NOT NULL) V ON true),
    Casadas AS (SELECT * FROM C WHERE C.Achada),
    Erros AS (
        INSERT INTO TbRetBcoErro (CodSeqRet, CodErroRet, NNumDoc, Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur,
                                  Pla_Pgto, Num_Par, Dat_Venc, DatPagto, Vlr_Pago, Vlr_Titulo, Vlr_Multa, Dat_Cri,
                                  Vlr_Dif, BcoCobrador)
        SELECT pCodLotRet, 1, L.NNumDoc, L.Num_Per, L.Cod_Alu, L.Cod_Cur, L.Num_Niv, L.Num_Tur, L.Plano, L.Parcela,
               L.Dat_Venc, L.DatPagto, L.Vlr_Pago, L.Vlr_Titulo, L.Vlr_Multa, vAgora, 0, L.BcoCobrador
          FROM L JOIN C ON C.Ord = L.Ord AND NOT C.Achada
        UNION ALL
        SELECT pCodLotRet, 2, C.Doc, C.Num_Per, C.Cod_Alu, C.Cod_Cur, C.Num_Niv, C.Num_Tur, C.Pla_Pgto, C.Num_Par,
               L.Dat_Venc, C.DatPagto, C.Vlr_Pago, C.Titulo, C.Multa, vAgora, C.Devido - C.Vlr_Pago, L.BcoCobrador
          FROM Casadas C JOIN L ON L.Ord = C.Ord
         WHERE C.Devido <> C.Vlr_Pago),
    Partes AS (
        SELECT C.Ord, C.Cod_Alu, A.Nom_Alu, C.Num_Per, C.Vlr_Pago,
               CASE WHEN P.Cobre THEN C.Juros ELSE 0 END AS Ru,
               CASE WHEN P.Cobre THEN coalesce(C.VlrTarCob, 0) ELSE 0 END AS Tb
          FROM Casadas C
          LEFT JOIN TbAlunos A ON A.Cod_Alu = C.Cod_Alu
         CROSS JOIN LATERAL (SELECT C.Vlr_Pago >= C.Juros + coalesce(C.VlrTarCob, 0) AS Cobre) P),
    -- Conta: the operation's place in vContas (DC 1, RU 2, TB 3, RM 4, RF 5).
    M AS (
        SELECT P.Ord, V.K, P.Cod_Alu, P.Nom_Alu, V.Conta, V.Valor, true AS Credito
          FROM Partes P
         CROSS JOIN LATERAL (VALUES (1, 2, P.Ru), (2, 3, P.Tb),
                                    (3, CASE WHEN P.Num_Per = vPerLV THEN 5 ELSE 4 END, P.Vlr_Pago - P.Ru - P.Tb))
                            AS V(K, Conta, Valor)
        UNION ALL
        SELECT NULL, 0, NULL, NULL, 1, sum(P.Vlr_Pago), false FROM Partes P)
    SELECT EXISTS (SELECT 1 FROM Casadas) AS Achou,
           ARRAY(SELECT ROW(C.Num_Per, C.Cod_Alu, C.Cod_Cur, C.Num_Niv, C.Num_Tur, C.Pla_Pgto, C.Num_Par, 3, C.Vlr_Par,
                            C.Juros, C.VlrTarCob, C.Vlr_DebCre, C.Flg_DebCre, C.Vlr_Pago, C.DatPagto,
                            pCodLotRet)::TpBaixaParcela
                   FROM Casadas C ORDER BY C.Ord) AS Baixas,
           ARRAY(SELECT ROW(CASE WHEN M.Credito THEN M.Valor ELSE 0 END, CASE WHEN M.Credito THEN 0 ELSE M.Valor END,
                            vContas[M.Conta], vHistoricos[M.Conta], M.Cod_Alu, M.Nom_Alu,
                            CASE WHEN M.Cod_Alu IS NOT NULL THEN 'M' END, NULL, NULL)::TpMovimentoCaixa
                   FROM M
                  WHERE M.Valor <> 0
                  ORDER BY M.Credito DESC, M.Ord, M.K) AS Movimentos,
           ARRAY(SELECT CASE WHEN NOT C.Achada THEN 'S' END FROM C ORDER BY C.Ord) AS ErroLiq,
           ARRAY(SELECT CASE WHEN C.Achada AND C.Devido <> C.Vlr_Pago THEN 'S' END FROM C ORDER BY C.Ord) AS ErroValor
      INTO vLin;
    IF vLin.Achou AND vFalta IS NOT NULL THEN
        RAISE EXCEPTION '%', vFalta;
    END IF;
    IF vLin.Achou THEN
        -- A title carries the balance its level had when it was sent; the settlement takes the level's row, and
        -- what was entered on the level since (the balance now less what the titles carried) is put back.
        PERFORM 1 FROM TbSaldoDebCre S
          JOIN (SELECT DISTINCT B.Num_Per, B.Cod_Alu, B.Cod_Cur, B.Num_Niv FROM unnest(vLin.Baixas) B
                 WHERE coalesce(B.Vlr_DebCre, 0) <> 0) N
            ON S.Num_Per = N.Num_Per AND S.Cod_Alu = N.Cod_Alu AND S.Cod_Cur = N.Cod_Cur AND S.Num_Niv = N.Num_Niv
         ORDER BY S.Num_Per, S.Cod_Alu, S.Cod_Cur, S.Num_Niv
           FOR UPDATE OF S;
        SELECT jsonb_agg(to_jsonb(X)) INTO vRestos
          FROM (SELECT B.Num_Per, B.Cod_Alu, B.Cod_Cur, B.Num_Niv,
                       coalesce(max(FnValorSaldoDebCre(B.Num_Per, B.Cod_Alu, B.Cod_Cur, B.Num_Niv, S.Per_DebCreAcu)
                                    * CASE S.Flg_DebCre WHEN 'C' THEN 1 ELSE -1 END), 0)
                       - sum(B.Vlr_DebCre * CASE B.Flg_DebCre WHEN 'C' THEN 1 ELSE -1 END) AS Resto
                  FROM unnest(vLin.Baixas) B
                  LEFT JOIN TbSaldoDebCre S ON S.Num_Per = B.Num_Per AND S.Cod_Alu = B.Cod_Alu
                                           AND S.Cod_Cur = B.Cod_Cur AND S.Num_Niv = B.Num_Niv
                 WHERE coalesce(B.Vlr_DebCre, 0) <> 0
                 GROUP BY B.Num_Per, B.Cod_Alu, B.Cod_Cur, B.Num_Niv) X
         WHERE X.Resto <> 0;
        PERFORM FnGravaLiquidacao(vFilial, pNumBCX, vCodUsu, vAgora, vPerAtu, vLin.Baixas, vLin.Movimentos);
        FOR vResto IN SELECT * FROM jsonb_to_recordset(coalesce(vRestos, '[]'))
                                AS R(num_per varchar, cod_alu integer, cod_cur integer, num_niv integer, resto numeric)
                       ORDER BY 1, 2, 3, 4 LOOP
            PERFORM FnDevolveSaldoDebCre(vResto.num_per, vResto.cod_alu, vResto.cod_cur, vResto.num_niv, vResto.resto);
        END LOOP;
    END IF;

    RETURN QUERY
    SELECT E.n, btrim(E.NNumDoc)::varchar, E.Num_Per, E.Cod_Alu, E.Cod_Cur, E.Num_Niv, E.Num_Tur, E.Plano, E.Parcela,
           E.DatPagto, E.Vlr_Pago, F.ErroLiq::char(1), F.ErroValor::char(1)
      FROM unnest(pLiquidacoes) WITH ORDINALITY AS E(Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Plano, Parcela,
                                                     NNumDoc, DatPagto, Dat_Venc, Vlr_Titulo, Vlr_Pago, Vlr_Multa,
                                                     IdentOcorr, BcoCobrador, n)
      JOIN unnest(vLin.ErroLiq, vLin.ErroValor) WITH ORDINALITY AS F(ErroLiq, ErroValor, n) ON F.n = E.n
     ORDER BY E.n;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpRecebMovBco(integer, integer, varchar, dbo.TpLiquidacaoRetorno[], integer, date)
    FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpRecebMovBco(integer, integer, varchar, dbo.TpLiquidacaoRetorno[], integer, date)
    TO "Usuarios";
