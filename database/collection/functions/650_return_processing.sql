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
    IF pAviso IS NULL OR pAviso < 0 OR pDatRet IS NULL OR length(pSha256) IS DISTINCT FROM 32 THEN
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
    BEGIN
        INSERT INTO TbRetBco (CodSeqRet, CodSeqRetAux, CodEmpBco, DatRet, Sgl_Uni, Num_BCX, Sha256)
        VALUES (pAviso + vAux, vAux, vEmpresa, pDatRet, vFilial, pNumBCX, pSha256);
    EXCEPTION WHEN unique_violation THEN
        RAISE EXCEPTION 'Lote % já foi processado. Favor Verificar o Arquivo.', vLote;
    END;
    RETURN QUERY SELECT pAviso + vAux, vAux;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpGravaRetBco(varchar, integer, date, integer, bytea) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpGravaRetBco(varchar, integer, date, integer, bytea) TO "Usuarios";

-- The rejected titles of a return (objects with the title key and NNumDoc) are freed for a new remittance: only
-- an open instalment whose key and document both match; a title re-sent under a new document, or paid, stays.
-- Gives the number of instalments freed.
DROP FUNCTION IF EXISTS dbo.SpLiberaTitulosRet(jsonb);
CREATE FUNCTION dbo.SpLiberaTitulosRet(pRejeitados jsonb)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vQtd integer;
BEGIN
    PERFORM ExigeDireito('MnuRetorno', 'Usuário sem permissão para processar retorno de cobrança.');
    WITH R AS (
        SELECT * FROM jsonb_to_recordset(coalesce(pRejeitados, '[]')) AS J(
            "Num_Per" varchar, "Cod_Alu" integer, "Cod_Cur" integer, "Num_Niv" integer, "Num_Tur" integer,
            "Pla_Pgto" integer, "Num_Par" integer, "NNumDoc" varchar)),
    Travadas AS (
        SELECT F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par
          FROM TbFF F JOIN R ON F.Num_Per = R."Num_Per" AND F.Cod_Alu = R."Cod_Alu" AND F.Cod_Cur = R."Cod_Cur"
                            AND F.Num_Niv = R."Num_Niv" AND F.Num_Tur = R."Num_Tur" AND F.Pla_Pgto = R."Pla_Pgto"
                            AND F.Num_Par = R."Num_Par" AND F.NNumDoc = R."NNumDoc"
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
REVOKE EXECUTE ON FUNCTION dbo.SpLiberaTitulosRet(jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpLiberaTitulosRet(jsonb) TO "Usuarios";

-- Books the liquidations of return pCodLotRet (objects: the title key with Plano/Parcela, NNumDoc, DatPagto,
-- Dat_Venc, Vlr_Titulo, Vlr_Pago, Vlr_Multa, IdentOcorr, BcoCobrador) into the caller's open bulletin pNumBCX
-- and gives each line back, in file order, with its flags. pRB is kept for the callers and not used.
--
-- A line settles the marked instalment holding its document, open, whose key matches the line's when the line
-- carries one (student not 0), and only the first line naming that document; any other line is recorded as a
-- liquidation not found (TbRetBcoErro code 1, FLG_ERRO_LIQ 'S') and books nothing. What was due is computed
-- here from the instalment as it was billed (price less discount, bank fee, carried balance) plus, when paid
-- after the due date, the fine of the slip (SpCalculaMultaTBN, none when the fine is released); a difference from
-- what the bank paid is recorded (code 2, FLG_ERRO_VALOR 'S') and the title is still settled. Movements, in file
-- order: per settled line the interest paid (RU), the bank fee (TB) and the rest (RM, RF on the course line; all
-- of it when the payment does not cover interest and fee), credited with the student; then one debit (DC) of the
-- settled total: the money is at the bank, so the drawer's balance does not move.
DROP FUNCTION IF EXISTS dbo.SpRecebMovBco(integer, integer, varchar, jsonb, integer, date);
CREATE FUNCTION dbo.SpRecebMovBco(pCodUsu integer, pNumBCX integer, pRB varchar, pLiquidacoes jsonb,
                                  pCodLotRet integer, pDatCre date)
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
    vContas jsonb;
    vFalta text;
    vInvalida text;
    vLin record;
BEGIN
    IF pCodUsu IS DISTINCT FROM vCodUsu THEN
        RAISE EXCEPTION 'O retorno só pode ser processado pelo próprio usuário conectado.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM ExigeDireito('MnuRetorno', 'Usuário sem permissão para processar retorno de cobrança.');
    PERFORM FnTravaBcxDoUsuario(vFilial, pNumBCX, vCodUsu);
    IF NOT EXISTS (SELECT 1 FROM TbRetBco R
                    WHERE R.CodSeqRet = pCodLotRet AND btrim(R.Sgl_Uni) = vFilial AND R.Num_BCX = pNumBCX) THEN
        RAISE EXCEPTION 'O retorno % não foi registrado neste BCX da filial.', pCodLotRet;
    END IF;
    SELECT P.Num_PerAtu, coalesce(NULLIF(btrim(P.sNumPerLV), ''), '9999/9') INTO vPerAtu, vPerLV
      FROM TbParametros P LIMIT 1;

    -- The accounts the booking needs: DC on its debit side, the others on their credit side.
    SELECT jsonb_object_agg(C.Tip_Ope, jsonb_build_object('num_cnt', C.Num_Cnt, 'dsc_his', C.Dsc_His)),
           (array_agg(T.Mensagem ORDER BY C.Ord) FILTER (WHERE C.Falha <> 0))[1]
      INTO vContas, vFalta
      FROM FnContasOperacoes(vFilial, '{DC,RU,TB,RM,RF}', '{true,false,false,false,false}') C
      JOIN (VALUES (1, 'Não existe a Conta Contábil de Depósitos para a DG - Tolbrin.'),
                   (2, 'Não existe a Conta Contábil da Multa.'),
                   (3, 'Não existe a Conta Contábil da Tarifa Bancária.'),
                   (4, 'A operação de caixa "RM" não tem conta de crédito.'),
                   (5, 'A operação de caixa "RF" não tem conta de crédito.')) AS T(Ord, Mensagem) ON T.Ord = C.Ord;

    -- The lines read once; their instalments locked in key order, so a cash-desk receipt of the same
    -- instalment waits or is waited for, and the statement after sees what it committed.
    CREATE TEMP TABLE IF NOT EXISTS TtLiqBco (
        Ord bigint, Num_Per varchar, Cod_Alu integer, Cod_Cur integer, Num_Niv integer, Num_Tur integer,
        Plano integer, Parcela integer, NNumDoc varchar, DatPagto date, Dat_Venc date, Vlr_Titulo numeric,
        Vlr_Pago numeric, Vlr_Multa numeric, IdentOcorr varchar, BcoCobrador varchar, Primeira boolean) ON COMMIT DROP;
    TRUNCATE TtLiqBco;
    INSERT INTO TtLiqBco
    SELECT E.n, J."Num_Per", J."Cod_Alu", J."Cod_Cur", J."Num_Niv", J."Num_Tur", J."Plano", J."Parcela",
           btrim(J."NNumDoc"), J."DatPagto", J."Dat_Venc", J."Vlr_Titulo", J."Vlr_Pago", J."Vlr_Multa",
           J."IdentOcorr", J."BcoCobrador",
           row_number() OVER (PARTITION BY btrim(J."NNumDoc") ORDER BY E.n) = 1
      FROM jsonb_array_elements(coalesce(pLiquidacoes, '[]')) WITH ORDINALITY AS E(e, n)
     CROSS JOIN LATERAL jsonb_to_record(E.e) AS J(
           "Num_Per" varchar, "Cod_Alu" integer, "Cod_Cur" integer, "Num_Niv" integer, "Num_Tur" integer,
           "Plano" integer, "Parcela" integer, "NNumDoc" varchar, "DatPagto" date, "Dat_Venc" date,
           "Vlr_Titulo" numeric, "Vlr_Pago" numeric, "Vlr_Multa" numeric, "IdentOcorr" varchar, "BcoCobrador" varchar);
    ANALYZE TtLiqBco;
    SELECT min(format('Valor inválido na liquidação do documento %s.', coalesce(L.NNumDoc, '')))
      INTO vInvalida
      FROM TtLiqBco L
     WHERE L.NNumDoc IS NULL OR L.DatPagto IS NULL
        OR NOT (L.Vlr_Pago >= 0 AND L.Vlr_Pago < 1e10) OR NOT (L.Vlr_Multa >= 0 AND L.Vlr_Multa < 1e10)
        OR NOT (L.Vlr_Titulo >= 0 AND L.Vlr_Titulo < 1e10);
    IF vInvalida IS NOT NULL THEN
        RAISE EXCEPTION '%', vInvalida;
    END IF;
    PERFORM FnTravaParcelas(ARRAY(
        SELECT ROW(F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par, NULL, NULL, NULL, NULL,
                   NULL, NULL, NULL, NULL, NULL)::TpBaixaParcela
          FROM TbFF F WHERE F.NNumDoc IN (SELECT L.NNumDoc FROM TtLiqBco L)));

    CREATE TEMP TABLE IF NOT EXISTS TtLiqBcoCasada (Ord bigint, Achada boolean, Num_Per varchar, Cod_Alu integer,
        Cod_Cur integer, Num_Niv integer, Num_Tur integer, Pla_Pgto integer, Num_Par integer, Vlr_Par numeric,
        VlrTarCob numeric, VlrDebCre numeric, Flg_DebCre char(1), Devido numeric, Multa numeric, Titulo numeric)
        ON COMMIT DROP;
    TRUNCATE TtLiqBcoCasada;
    INSERT INTO TtLiqBcoCasada
    SELECT L.Ord, F.Num_Per IS NOT NULL, F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto,
           F.Num_Par, F.Vlr_Par, F.VlrTarCob, F.Vlr_DebCre, F.Flg_DebCre, V.Titulo + V.Multa, V.Multa, V.Titulo
      FROM TtLiqBco L
      LEFT JOIN LATERAL (
           SELECT F.* FROM TbFF F
            WHERE F.NNumDoc = L.NNumDoc AND F.CodSeqRem IS NOT NULL AND F.Cod_Bxa IS NULL
              AND (coalesce(L.Cod_Alu, 0) = 0
                   OR (F.Num_Per = L.Num_Per AND F.Cod_Alu = L.Cod_Alu AND F.Cod_Cur = L.Cod_Cur
                       AND F.Num_Niv = L.Num_Niv AND F.Num_Tur = L.Num_Tur AND F.Pla_Pgto = L.Plano
                       AND F.Num_Par = L.Parcela))
              AND L.Primeira) F ON true
      LEFT JOIN LATERAL (
           SELECT B.Titulo,
                  CASE WHEN F.Flg_Mul = 'N' OR L.DatPagto <= F.Dat_Ven::date THEN 0
                       ELSE coalesce(SpCalculaMultaTBN(F.Num_Per, B.Titulo - coalesce(F.VlrTarCob, 0)), 0) END AS Multa
             FROM (SELECT coalesce(F.Vlr_Par, 0) - round(coalesce(F.Vlr_Par, 0) * coalesce(F.Per_Des, 0) * 0.01, 2)
                          + coalesce(F.VlrTarCob, 0)
                          + CASE F.Flg_DebCre WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END * coalesce(F.Vlr_DebCre, 0)
                          AS Titulo) B
            WHERE F.Num_Per IS NOT NULL) V ON true;

    ANALYZE TtLiqBcoCasada;
    IF vFalta IS NOT NULL AND EXISTS (SELECT 1 FROM TtLiqBcoCasada C WHERE C.Achada) THEN
        RAISE EXCEPTION '%', vFalta;
    END IF;

    -- The errors recorded and, from the same reading, the write-offs (the amounts billed kept, the payment, its
    -- date and the interest paid) and the movements, written as the cash desk writes its own.
    WITH Casadas AS (
        SELECT C.*, L.DatPagto, L.Vlr_Pago, L.Vlr_Multa AS Juros, L.NNumDoc AS Doc
          FROM TtLiqBcoCasada C JOIN TtLiqBco L ON L.Ord = C.Ord WHERE C.Achada),
    Erros AS (
        INSERT INTO TbRetBcoErro (CodSeqRet, CodErroRet, NNumDoc, Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur,
                                  Pla_Pgto, Num_Par, Dat_Venc, DatPagto, Vlr_Pago, Vlr_Titulo, Vlr_Multa, Dat_Cri,
                                  Vlr_Dif, BcoCobrador)
        SELECT pCodLotRet, 1, L.NNumDoc, L.Num_Per, L.Cod_Alu, L.Cod_Cur, L.Num_Niv, L.Num_Tur, L.Plano, L.Parcela,
               L.Dat_Venc, L.DatPagto, L.Vlr_Pago, L.Vlr_Titulo, L.Vlr_Multa, vAgora, 0, L.BcoCobrador
          FROM TtLiqBco L JOIN TtLiqBcoCasada C ON C.Ord = L.Ord AND NOT C.Achada
        UNION ALL
        SELECT pCodLotRet, 2, C.Doc, C.Num_Per, C.Cod_Alu, C.Cod_Cur, C.Num_Niv, C.Num_Tur, C.Pla_Pgto, C.Num_Par,
               L.Dat_Venc, C.DatPagto, C.Vlr_Pago, C.Titulo, C.Multa, vAgora, C.Devido - C.Vlr_Pago, L.BcoCobrador
          FROM Casadas C JOIN TtLiqBco L ON L.Ord = C.Ord
         WHERE C.Devido <> C.Vlr_Pago),
    Partes AS (
        SELECT C.Ord, C.Cod_Alu, C.Num_Per, P.Cobre, C.Vlr_Pago,
               CASE WHEN P.Cobre THEN C.Juros ELSE 0 END AS Ru,
               CASE WHEN P.Cobre THEN coalesce(C.VlrTarCob, 0) ELSE 0 END AS Tb
          FROM Casadas C
         CROSS JOIN LATERAL (SELECT C.Vlr_Pago >= C.Juros + coalesce(C.VlrTarCob, 0) AS Cobre) P),
    M AS (
        SELECT P.Ord, V.K, P.Cod_Alu, V.Tip, V.Valor, true AS Credito
          FROM Partes P
         CROSS JOIN LATERAL (VALUES (1, 'RU', P.Ru), (2, 'TB', P.Tb),
                                    (3, CASE WHEN P.Num_Per = vPerLV THEN 'RF' ELSE 'RM' END, P.Vlr_Pago - P.Ru - P.Tb))
                            AS V(K, Tip, Valor)
        UNION ALL
        SELECT 1e18, 0, NULL, 'DC', sum(P.Vlr_Pago), false FROM Partes P)
    SELECT ARRAY(SELECT ROW(C.Num_Per, C.Cod_Alu, C.Cod_Cur, C.Num_Niv, C.Num_Tur, C.Pla_Pgto, C.Num_Par, 3, C.Vlr_Par,
                            C.Juros, C.VlrTarCob, C.VlrDebCre, C.Flg_DebCre, C.Vlr_Pago, C.DatPagto,
                            pCodLotRet)::TpBaixaParcela
                   FROM Casadas C ORDER BY C.Ord) AS Baixas,
           ARRAY(SELECT ROW(CASE WHEN M.Credito THEN M.Valor ELSE 0 END, CASE WHEN M.Credito THEN 0 ELSE M.Valor END,
                            vContas->M.Tip->>'num_cnt', vContas->M.Tip->>'dsc_his', M.Cod_Alu, A.Nom_Alu,
                            CASE WHEN M.Cod_Alu IS NOT NULL THEN 'M' END, NULL, NULL)::TpMovimentoCaixa
                   FROM M LEFT JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
                  WHERE M.Valor <> 0
                  ORDER BY M.Ord, M.K) AS Movimentos
      INTO vLin;
    IF cardinality(vLin.Baixas) > 0 THEN
        PERFORM FnGravaLiquidacao(vFilial, pNumBCX, vCodUsu, vAgora, vPerAtu, vLin.Baixas, vLin.Movimentos);
    END IF;

    RETURN QUERY
    SELECT L.Ord, L.NNumDoc, L.Num_Per, L.Cod_Alu, L.Cod_Cur, L.Num_Niv, L.Num_Tur, L.Plano, L.Parcela, L.DatPagto,
           L.Vlr_Pago, CASE WHEN NOT C.Achada THEN 'S' END::char(1),
           CASE WHEN C.Achada AND C.Devido <> L.Vlr_Pago THEN 'S' END::char(1)
      FROM TtLiqBco L JOIN TtLiqBcoCasada C ON C.Ord = L.Ord
     ORDER BY L.Ord;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpRecebMovBco(integer, integer, varchar, jsonb, integer, date) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpRecebMovBco(integer, integer, varchar, jsonb, integer, date) TO "Usuarios";
