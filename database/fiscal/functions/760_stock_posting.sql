-- The stock is written by the functions below alone: program users read the stock tables and the record of
-- stock checks, and every writer checks the connected user on the server.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbSaldoEtq, dbo.TbSaldoBCX, dbo.TbSaldoPro, dbo.TbMovEtq,
    dbo.TbConfEtq FROM "Usuarios";
REVOKE ALL ON dbo.TbAutMovEtq FROM "Usuarios";
REVOKE ALL ON SEQUENCE dbo.SqNumMovEtq FROM "Usuarios";

-- The responsible users of the stocks change through SpGravaRspEtq only.
DROP TRIGGER IF EXISTS TgDonoGuardaEtq ON dbo.TbParametros;
CREATE TRIGGER TgDonoGuardaEtq BEFORE UPDATE ON dbo.TbParametros FOR EACH ROW
    WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE'))
    EXECUTE FUNCTION dbo.TgSoFuncoesDoDono('Os responsáveis pelos estoques são definidos somente pela sua tela.', '',
                                           'Cod_UsuGer', 'Cod_UsuSec', 'Cod_UsuPrp');

-- Locations of a movement: 0 general, 1 secretary, 2 own consumption (the internal stocks), 3 a cash bulletin,
-- 4 a teacher, 5 outside, 6 write-off. The letter of an internal stock in the stock tables.
CREATE OR REPLACE FUNCTION dbo.FnLetraEstoque(pLocal integer)
RETURNS varchar
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE pLocal WHEN 0 THEN 'G' WHEN 1 THEN 'S' WHEN 2 THEN 'P' END
$$;

-- The long name of a stock, as the refusals name it.
CREATE OR REPLACE FUNCTION dbo.FnNomeEstoque(pLocal integer)
RETURNS varchar
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE pLocal WHEN 0 THEN 'Geral' WHEN 1 THEN 'Secretaria' WHEN 2 THEN 'para Consumo Próprio'
                       WHEN 3 THEN 'CAIXA' WHEN 4 THEN 'PROFESSOR' END
$$;

-- The responsible user of an internal stock (none for the other locations).
CREATE OR REPLACE FUNCTION dbo.FnResponsavelEstoque(pLocal integer)
RETURNS integer
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT NULLIF(CASE pLocal WHEN 0 THEN P.Cod_UsuGer WHEN 1 THEN P.Cod_UsuSec WHEN 2 THEN P.Cod_UsuPrp END, 0)
      FROM TbParametros P LIMIT 1
$$;

-- A consent of a user to receive (or hand over) a stock movement, given by typing his login's password on the
-- poster's workstation: the server checks it against his login's verifier and draws the token the poster spends.
-- Only a user who may operate the stocks asks. The answer comes after the same wait whether the password was
-- right or not, so neither its time nor a statement cancelled before it tells anything: a second, one more for each
-- failure of that login within the last 15 minutes (up to ten), the attempts on one login taking turns on every
-- workstation, so that guesses at it come one at a time however many sessions make them. No lock-out, which would
-- lock the stock keeper out of his own login. The password comes as a parameter, never in a statement's text, and
-- no error is raised with it.
DROP FUNCTION IF EXISTS dbo.SpAutorizaMovEstoque();
CREATE OR REPLACE FUNCTION dbo.SpAutorizaMovEstoque(pNomUsu varchar, pSenha varchar)
RETURNS uuid
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vInicio timestamptz;
    vLogin varchar := left(coalesce(pNomUsu, ''), 63);
    vFalhas integer;
    vCodUsu integer;
    vTok uuid;
BEGIN
    PERFORM ExigeDireito('MitOpeEtq', 'Usuário sem permissão para operar os estoques.');
    PERFORM pg_advisory_xact_lock(hashtext('TbFalhaSenhaEtq'), hashtext(vLogin));
    vInicio := clock_timestamp();
    SELECT CASE WHEN F.Dat_UltFal > LOCALTIMESTAMP(0) - interval '15 minutes' THEN F.Qtd_Fal ELSE 0 END INTO vFalhas
      FROM TbFalhaSenhaEtq F WHERE F.Nom_Usu = vLogin;
    vFalhas := coalesce(vFalhas, 0);
    SELECT U.Cod_Usu INTO vCodUsu
      FROM TbUsuarios U JOIN pg_authid A ON A.rolname = U.Nom_Usu::name AND A.rolcanlogin
     WHERE U.Nom_Usu = vLogin COLLATE "default" AND btrim(coalesce(U.Flg_Sit, '')) = 'A'
       AND EhLoginDoSistema(U.Nom_Usu)
       AND A.rolpassword LIKE 'SCRAM-SHA-256$%' AND ConfereHashSenha(coalesce(pSenha, ''), A.rolpassword);
    IF vCodUsu IS NULL THEN
        INSERT INTO TbFalhaSenhaEtq AS F (Nom_Usu, Qtd_Fal, Dat_UltFal) VALUES (vLogin, 1, LOCALTIMESTAMP(0))
        ON CONFLICT (Nom_Usu) DO UPDATE SET Qtd_Fal = vFalhas + 1, Dat_UltFal = EXCLUDED.Dat_UltFal;
    ELSE
        DELETE FROM TbFalhaSenhaEtq F WHERE F.Nom_Usu = vLogin;
        DELETE FROM TbAutMovEtq WHERE Dat_Cri < LOCALTIMESTAMP(0) - interval '10 minutes';
        INSERT INTO TbAutMovEtq (Cod_Usu) VALUES (vCodUsu) RETURNING Num_Tok INTO vTok;
    END IF;
    PERFORM pg_sleep(extract(epoch FROM vInicio + interval '1 second' * (1 + least(vFalhas, 10)) - clock_timestamp()));
    RETURN vTok;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpAutorizaMovEstoque(varchar, varchar) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpAutorizaMovEstoque(varchar, varchar) TO "Usuarios";

-- Spends the consent of a user; a missing, spent, stale or other user's one waits a second, so that guesses
-- come slowly, and is refused.
CREATE OR REPLACE FUNCTION dbo.ExigeAutorizacaoEstoque(pTok text, pCodUsu integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    DELETE FROM TbAutMovEtq A
     WHERE pTok ~* '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' AND A.Num_Tok = pTok::uuid
       AND A.Cod_Usu = pCodUsu AND A.Dat_Cri >= LOCALTIMESTAMP(0) - interval '5 minutes';
    IF NOT FOUND THEN
        PERFORM pg_sleep(1);
        RAISE EXCEPTION 'Senha incorreta.' USING ERRCODE = 'invalid_password';
    END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.ExigeAutorizacaoEstoque(text, integer) FROM PUBLIC, "Usuarios";

-- A document without a bulletin of the own branch made by the screen pOrigem ("ESEtq", "NFAvulsa"), locked
-- until commit, to add a line to; refused (pRecusa, with the code for %s) when it is not one, or once numbered.
CREATE OR REPLACE FUNCTION dbo.FnTravaDocSemBcx(pCodNF integer, pOrigem varchar, pRecusa text)
RETURNS dbo.TbNFEmitida
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vDoc TbNFEmitida;
BEGIN
    SELECT * INTO vDoc FROM TbNFEmitida N WHERE N.Cod_NF = pCodNF FOR UPDATE;
    IF NOT FOUND OR vDoc.Num_BCX IS NOT NULL OR vDoc.Org_Doc IS DISTINCT FROM pOrigem
       OR btrim(vDoc.Sgl_Uni) IS DISTINCT FROM FnFilialPropria() THEN
        RAISE EXCEPTION '%', format(pRecusa, pCodNF);
    END IF;
    IF vDoc.Flg_Sit = 'E' OR vDoc.Num_NF IS NOT NULL THEN
        RAISE EXCEPTION 'Atenção: esta NF já foi emitida.';
    END IF;
    RETURN vDoc;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnTravaDocSemBcx(integer, varchar, text) FROM PUBLIC, "Usuarios";

-- One product line of a stock exit document ("D" return to the supplier, "T" transfer to another branch). The
-- first call (pCodNFEnt null) creates the document without a bulletin, of the cash operation "DE" or "TE";
-- every call adds the product at its latest average cost (else its cash price) with the state's ICMS rate
-- (none on books and sets) and keeps the document's totals. Internal: the stock posting calls it.
DROP FUNCTION IF EXISTS dbo.SpNFEstoque(varchar, integer, varchar, integer, varchar, varchar, varchar, varchar,
                                       varchar, varchar, varchar, varchar);
CREATE FUNCTION dbo.SpNFEstoque(pSglUni varchar, pCodNFEnt integer, pCodPrd varchar, pQtd integer, pTipOpe varchar,
                                pNomDst varchar, pNumCPFCGCDst varchar, pEndDst varchar, pBaiDst varchar,
                                pCidDst varchar, pCEPDst varchar, pUFDst varchar, OUT CodNFSai integer)
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vOpe varchar := CASE pTipOpe WHEN 'D' THEN 'DE' WHEN 'T' THEN 'TE' END;
    vCFO varchar;
    vDoc TbNFEmitida;
    vPrd TbProdutos;
    vPrc numeric(12,2);
    vPer numeric(9,4);
BEGIN
    IF vOpe IS NULL THEN
        RAISE EXCEPTION 'Tipo de operação do documento de estoque inválido: %.', pTipOpe;
    END IF;
    IF btrim(pSglUni) IS DISTINCT FROM FnFilialPropria() THEN
        RAISE EXCEPTION 'O documento de estoque só pode ser emitido pela própria filial.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    SELECT NULLIF(btrim(O.Cod_CFO), '') INTO vCFO FROM TbOpeCaixa O WHERE O.Tip_Ope = vOpe ORDER BY O.Cod_Ope LIMIT 1;
    IF vCFO IS NULL THEN
        RAISE EXCEPTION 'A operação de caixa "%" não tem código fiscal (CFOP) cadastrado.', vOpe;
    END IF;
    SELECT * INTO vPrd FROM TbProdutos P WHERE P.Cod_Prd = pCodPrd;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Produto inexistente: %.', pCodPrd;
    END IF;
    IF pQtd IS NULL OR pQtd < 1 THEN
        RAISE EXCEPTION 'Quantidade inválida do produto % no documento.', pCodPrd;
    END IF;

    IF pCodNFEnt IS NULL THEN
        INSERT INTO TbNFEmitida (Sgl_Uni, Cod_CFO, Nom_Dst, Num_CPFCGCDst, End_Dst, Bai_Dst, Cid_Dst, CEP_Dst, UF_Dst,
                                 Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Org_Doc, Vlr_Prd, Vlr_Ser, Vlr_Tot, Vlr_BasICMS,
                                 Vlr_ICMS)
        VALUES (FnFilialPropria(), vCFO, pNomDst, pNumCPFCGCDst, pEndDst, pBaiDst, pCidDst, pCEPDst,
                NULLIF(btrim(pUFDst), ''), current_date, LOCALTIMESTAMP(0), 'N', 'S', 'ESEtq', 0, 0, 0, 0, 0)
        RETURNING * INTO vDoc;
    ELSE
        vDoc := FnTravaDocSemBcx(pCodNFEnt, 'ESEtq', 'O documento %s não é um documento de estoque desta filial.');
        IF vDoc.Cod_CFO IS DISTINCT FROM vCFO THEN
            RAISE EXCEPTION 'O documento % é de outra operação de estoque.', pCodNFEnt;
        END IF;
    END IF;
    IF EXISTS (SELECT 1 FROM TbProdutosNFEmi I WHERE I.Cod_NF = vDoc.Cod_NF AND I.Cod_Prd = pCodPrd) THEN
        RAISE EXCEPTION 'O produto % já está no documento.', pCodPrd;
    END IF;

    SELECT M.Vlr_CstMed INTO vPrc FROM TbMovEtq M
     WHERE M.Cod_Prd = pCodPrd AND M.Vlr_CstMed > 0 ORDER BY M.Num_Mov DESC LIMIT 1;
    vPrc := round(coalesce(vPrc, vPrd.Prc_Vis, 0), 2);
    vPer := CASE WHEN vPrd.Flg_TipPrd IN ('L', 'E', 'C') THEN 0
                 ELSE coalesce((SELECT F.Alq_ICMSCtb FROM TbUnidades U JOIN TbUF F ON F.Cod_UF = U.UF
                                 WHERE btrim(U.Sgl_Uni) = FnFilialPropria()), 0) END;
    INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot, Per_ICMS)
    VALUES (vDoc.Cod_NF, vDoc.Sgl_Uni, pCodPrd, pQtd, vPrc, round(pQtd * vPrc, 2), vPer);

    UPDATE TbNFEmitida N
       SET Vlr_Prd = T.Prd, Vlr_Tot = T.Prd, Vlr_BasICMS = T.Base, Vlr_ICMS = T.ICMS
      FROM (SELECT sum(I.Vlr_Tot) AS Prd, sum(I.Vlr_Tot) FILTER (WHERE I.Per_ICMS > 0) AS Base,
                   round(sum(I.Vlr_Tot * I.Per_ICMS / 100), 2) AS ICMS
              FROM TbProdutosNFEmi I WHERE I.Cod_NF = vDoc.Cod_NF) T
     WHERE N.Cod_NF = vDoc.Cod_NF;
    CodNFSai := vDoc.Cod_NF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpNFEstoque(varchar, integer, varchar, integer, varchar, varchar, varchar, varchar,
                                          varchar, varchar, varchar, varchar) FROM PUBLIC, "Usuarios";

-- The product lines of a stock movement as the form sends them.
DROP FUNCTION IF EXISTS dbo.FnLinhasEstoque(jsonb);
CREATE FUNCTION dbo.FnLinhasEstoque(pLinhas jsonb)
RETURNS TABLE (Cod_Prd varchar, Qde_Mov integer, Prc_Cmp numeric)
LANGUAGE sql IMMUTABLE
AS $$
    SELECT J."Cod_Prd", J."Qde_Mov", J."Prc_Cmp"
      FROM jsonb_to_recordset(coalesce(pLinhas, '[]')) AS J("Cod_Prd" varchar, "Qde_Mov" integer, "Prc_Cmp" numeric)
$$;

-- Posts one confirmation of the stock movement form: the movement between two locations of every product line,
-- and for a return or transfer to outside its exit document. pCabecalho holds the header the form collected:
-- Tip_Sai ("D" return, "T" transfer, "E" reversal, exits only), Num_NF and Dat_NF (the entry's invoice, or the
-- reversed invoice's number), Sgl_Uni (destination branch of a transfer), Num_BCX, Cod_Pro, and Tok_Snh (the
-- consent the receiving user gave with his password: transfers, cash-box and teacher movements). pLinhas holds
-- {Cod_Prd, Qde_Mov, Prc_Cmp} per product. The server checks again everything the form checked. Returns the exit
-- document (null without one) and, for a branch of the group, its kind: "NF" when the branch issues invoices,
-- else "RC" (never a coupon); null lets the user choose.
DROP FUNCTION IF EXISTS dbo.SpMovEstoque(integer, integer, jsonb, jsonb);
CREATE FUNCTION dbo.SpMovEstoque(pOrigem integer, pDestino integer, pCabecalho jsonb, pLinhas jsonb,
                                 OUT Cod_NFSai integer, OUT Tip_Doc varchar)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
    vPar TbParametros;
    vTipMov varchar := CASE WHEN pOrigem IN (0, 1, 2) AND pDestino IN (0, 1, 2) THEN 'T'
                            WHEN pOrigem IN (0, 1, 2) THEN 'S' ELSE 'E' END;
    vTipo integer;
    vTipSai varchar := NULLIF(btrim(pCabecalho->>'Tip_Sai'), '');
    vNumNF integer;
    vDatNF timestamp;
    vUniDst TbUnidades;
    vNumBCX integer;
    vUsuBCX integer;
    vCodPro integer;
    vUsuPro integer;
    vAbre integer;
    vLocalAbre integer;
    vTra integer;
    vRec integer;
    vSenha integer;
    vLin record;
BEGIN
    IF pOrigem IS NULL OR pDestino IS NULL
       OR (pOrigem, pDestino) NOT IN ((5, 0), (0, 5), (0, 1), (1, 0), (5, 1), (1, 5), (1, 3), (3, 1), (5, 2), (2, 5),
                                      (1, 2), (2, 1), (2, 4), (4, 2), (2, 6)) THEN
        RAISE EXCEPTION 'Movimentação de estoque inválida: de % para %.', pOrigem, pDestino;
    END IF;
    vTipo := CASE WHEN pOrigem = 2 AND pDestino = 6 THEN 5
                  WHEN 5 IN (pOrigem, pDestino) THEN CASE vTipMov WHEN 'E' THEN 0 ELSE 1 END
                  WHEN vTipMov = 'T' THEN 2
                  WHEN 3 IN (pOrigem, pDestino) THEN 3 ELSE 4 END;
    PERFORM ExigeDireito('MitOpeEtq', 'Usuário sem permissão para operar os estoques.');
    IF (pOrigem, pDestino) IN ((5, 1), (1, 5), (5, 2), (2, 5)) THEN
        PERFORM ExigeDireito('EntSaiEtqSecPrp', 'Usuário sem permissão para entrada e saída deste estoque.');
    ELSIF vTipo = 5 THEN
        PERFORM ExigeDireito('BtnProLxo', 'Usuário sem permissão para baixar produtos por imprestável.');
    END IF;
    SELECT * INTO vPar FROM TbParametros LIMIT 1;
    -- Books go into the cash box only where the cash desk sells from a stock of its own; out of it always, so a
    -- box filled before the branch gave that up can be emptied.
    IF pDestino = 3 AND vPar.Flg_EtqCxa IS DISTINCT FROM 'S' THEN
        RAISE EXCEPTION 'Movimentação de estoque inválida: de % para %.', pOrigem, pDestino;
    END IF;

    -- Who may open the movement in two-stock mode, as the form names the stock.
    vLocalAbre := CASE WHEN vTipo = 0 THEN pDestino
                       WHEN vTipo = 3 AND pOrigem = 3 THEN NULL
                       WHEN vTipo = 4 AND pOrigem = 4 THEN pDestino
                       ELSE pOrigem END;
    IF vPar.Flg_Etq = 'D' AND vLocalAbre IS NOT NULL
       AND FnResponsavelEstoque(vLocalAbre) IS DISTINCT FROM vCodUsu THEN
        RAISE EXCEPTION 'Acesso permitido somente ao responsável pelo estoque %.', FnNomeEstoque(vLocalAbre)
            USING ERRCODE = 'insufficient_privilege';
    END IF;

    -- The header, checked as the form checks it: a number or a date that is none, or beyond its column, is refused
    -- as a missing one. The lines' quantities each in their range.
    PERFORM ExigeCamposDasLinhas(pLinhas, '{"Qde_Mov": "integer"}', 'movimentação não efetuada');
    IF vTipo = 0 THEN
        IF FnTextoDoTipo(pCabecalho->>'Num_NF', 'integer') IS NOT TRUE THEN
            RAISE EXCEPTION 'Número da Nota Inválido!';
        END IF;
        IF FnTextoDoTipo(pCabecalho->>'Dat_NF', 'date') IS NOT TRUE THEN
            RAISE EXCEPTION 'Data da Nota Inválida!';
        END IF;
        vNumNF := (pCabecalho->>'Num_NF')::integer;
        vDatNF := (pCabecalho->>'Dat_NF')::date;
    ELSIF vTipo = 1 THEN
        IF vTipSai IS NULL OR vTipSai NOT IN ('D', 'T', 'E') THEN
            RAISE EXCEPTION 'Informe o tipo de saída (Devolução, Transferência ou Estorno).';
        END IF;
        IF vTipSai = 'T' THEN
            SELECT * INTO vUniDst FROM TbUnidades U
             WHERE btrim(U.Sgl_Uni) = btrim(pCabecalho->>'Sgl_Uni') AND btrim(U.Sgl_Uni) <> FnFilialPropria();
            IF NOT FOUND THEN
                RAISE EXCEPTION 'Selecione uma Filial.';
            END IF;
        ELSIF vTipSai = 'E' THEN
            PERFORM ExigeDireito('EstornoEtq', 'Usuário sem permissão para estorno de movimento de estoque.');
            IF FnTextoDoTipo(pCabecalho->>'Num_NF', 'integer') IS NOT TRUE THEN
                RAISE EXCEPTION 'Número da Nota Inválido.';
            END IF;
            vNumNF := (pCabecalho->>'Num_NF')::integer;
        END IF;
    ELSIF vTipo = 3 THEN
        vNumBCX := CASE WHEN FnTextoDoTipo(pCabecalho->>'Num_BCX', 'integer') THEN (pCabecalho->>'Num_BCX')::integer END;
        SELECT B.Cod_Usu INTO vUsuBCX FROM TbBCX B
         WHERE btrim(B.Sgl_Uni) = FnFilialPropria() AND B.Num_BCX = vNumBCX AND B.Flg_Sta = 'A'
           AND (pOrigem <> 3 OR B.Cod_Usu = vCodUsu)
           FOR SHARE;
        IF NOT FOUND THEN
            RAISE EXCEPTION '%', CASE WHEN pOrigem = 3 THEN 'Você não possui um caixa aberto.'
                                      ELSE 'Selecione um caixa aberto.' END;
        END IF;
    ELSIF vTipo = 4 THEN
        vCodPro := CASE WHEN FnTextoDoTipo(pCabecalho->>'Cod_Pro', 'integer') THEN (pCabecalho->>'Cod_Pro')::integer END;
        SELECT U.Cod_Usu INTO vUsuPro FROM TbUsuarios U JOIN TbProfessor P ON P.Cod_Pro = U.Cod_Pro
         WHERE U.Cod_Pro = vCodPro AND btrim(coalesce(U.Flg_Sit, '')) = 'A';
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Selecione o Professor.';
        END IF;
    END IF;

    -- Who hands the stock over and who receives it; the receiver (or the teacher) confirms with his password.
    vTra := CASE WHEN pOrigem = 4 THEN vUsuPro WHEN pOrigem = 3 THEN vUsuBCX ELSE FnResponsavelEstoque(pOrigem) END;
    vRec := CASE WHEN pDestino = 4 THEN vUsuPro WHEN pDestino = 3 THEN vUsuBCX ELSE FnResponsavelEstoque(pDestino) END;
    vSenha := CASE WHEN vTipo = 4 THEN vUsuPro WHEN vTipo IN (2, 3) THEN vRec END;
    IF vTipo IN (2, 3, 4) THEN
        PERFORM ExigeAutorizacaoEstoque(pCabecalho->>'Tok_Snh', vSenha);
    END IF;

    -- The lines: whole quantities of existing products other than sets, each product once, posted in product
    -- code order so that two postings lock balances in the same order.
    SELECT min(format('Produto inexistente: %s.', L.Cod_Prd)) FILTER (WHERE P.Cod_Prd IS NULL OR P.Flg_TipPrd = 'C')
               AS Produto,
           min(format('Quantidade inválida do produto %s.', L.Cod_Prd)) FILTER (WHERE L.Qde_Mov IS NULL OR L.Qde_Mov < 1)
               AS Quantidade,
           min(format('O produto %s está mais de uma vez na movimentação.', L.Cod_Prd)) FILTER (WHERE L.Vezes > 1)
               AS Repetido,
           bool_or(L.Prc_Cmp IN ('NaN', 'Infinity', '-Infinity') OR L.Prc_Cmp < 0) AS PrecoInvalido,
           count(*) AS Linhas
      INTO vLin
      FROM (SELECT J.*, count(*) OVER (PARTITION BY J.Cod_Prd) AS Vezes
              FROM FnLinhasEstoque(pLinhas) J) L
      LEFT JOIN TbProdutos P ON P.Cod_Prd = L.Cod_Prd;
    IF vLin.Linhas = 0 THEN
        RAISE EXCEPTION 'Nenhum produto informado para a movimentação.';
    END IF;
    IF vLin.PrecoInvalido THEN
        RAISE EXCEPTION 'Preço de compra inválido.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF coalesce(vLin.Produto, vLin.Quantidade, vLin.Repetido) IS NOT NULL THEN
        RAISE EXCEPTION '%', coalesce(vLin.Produto, vLin.Quantidade, vLin.Repetido);
    END IF;

    FOR vLin IN SELECT J.Cod_Prd, J.Qde_Mov, J.Prc_Cmp
                  FROM FnLinhasEstoque(pLinhas) J
                 ORDER BY J.Cod_Prd LOOP
        IF vTipSai IN ('D', 'T') THEN
            Cod_NFSai := SpNFEstoque(FnFilialPropria(), Cod_NFSai, vLin.Cod_Prd, vLin.Qde_Mov, vTipSai,
                                     vUniDst.Raz_Soc, vUniDst.CGC, vUniDst.End_Uni, vUniDst.Bai, vUniDst.Cid,
                                     vUniDst.CEP, vUniDst.UF);
        END IF;
        PERFORM SpUpdMovEtq(vLin.Cod_Prd, vTipMov, FnLetraEstoque(pDestino), FnLetraEstoque(pOrigem), vLin.Qde_Mov,
                            vNumBCX, vCodPro, vTra, vRec, vNumNF, vDatNF,
                            CASE WHEN vTipo = 0 THEN coalesce(vLin.Prc_Cmp, 0) END,
                            CASE WHEN vTipSai = 'T' THEN btrim(vUniDst.Sgl_Uni)
                                 WHEN vTipo = 3 THEN FnFilialPropria() END,
                            'N');
    END LOOP;
    IF Cod_NFSai IS NOT NULL AND vPar.Flg_GruFran = 'G' THEN
        Tip_Doc := CASE WHEN vPar.Flg_ImpNF = 'S' THEN 'NF' ELSE 'RC' END;
    END IF;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpMovEstoque(integer, integer, jsonb, jsonb) TO "Usuarios";

-- The responsible users of the general, secretary and own-consumption stocks: active users, set by a holder of
-- the responsibles' right on the own branch's parameter row.
CREATE OR REPLACE FUNCTION dbo.SpGravaRspEtq(pCodUsuGer integer, pCodUsuSec integer, pCodUsuPrp integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vInativo integer;
BEGIN
    PERFORM ExigeDireito('PanRspEtq', 'Usuário sem permissão para definir os responsáveis pelos estoques.');
    SELECT C INTO vInativo FROM unnest(ARRAY[pCodUsuGer, pCodUsuSec, pCodUsuPrp]) C
     WHERE C IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TbUsuarios U
                                          WHERE U.Cod_Usu = C AND btrim(coalesce(U.Flg_Sit, '')) = 'A')
     LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'O usuário % não é um usuário ativo.', vInativo;
    END IF;
    UPDATE TbParametros P SET Cod_UsuGer = pCodUsuGer, Cod_UsuSec = pCodUsuSec, Cod_UsuPrp = pCodUsuPrp
     WHERE btrim(P.Sgl_Uni) = FnFilialPropria();
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpGravaRspEtq(integer, integer, integer) TO "Usuarios";

-- Records that the connected user checked a stock he is responsible for ("G" general, "S" secretary; only the
-- secretary's in single-stock mode), at the server's clock.
CREATE OR REPLACE FUNCTION dbo.SpConfereEstoque(pTipLoc varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
    vLocal integer := CASE pTipLoc WHEN 'G' THEN 0 WHEN 'S' THEN 1 END;
BEGIN
    PERFORM ExigeDireito('MitOpeEtq', 'Usuário sem permissão para operar os estoques.');
    IF vLocal IS NULL OR (vLocal = 0 AND (SELECT P.Flg_Etq FROM TbParametros P LIMIT 1) IS DISTINCT FROM 'D') THEN
        RAISE EXCEPTION 'Informe o estoque para conferência.';
    END IF;
    IF FnResponsavelEstoque(vLocal) IS DISTINCT FROM vCodUsu THEN
        RAISE EXCEPTION 'Acesso permitido somente ao usuário responsável!' USING ERRCODE = 'insufficient_privilege';
    END IF;
    INSERT INTO TbConfEtq (Dat_Cnf, Cod_Usu, Tip_Loc) VALUES (LOCALTIMESTAMP(0), vCodUsu, pTipLoc);
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpConfereEstoque(varchar) TO "Usuarios";
