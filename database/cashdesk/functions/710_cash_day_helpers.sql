-- Pieces the cash day's functions share: the caller's own open bulletin for the hub's dialogs, a movement
-- numbered from its bulletin, an operation's account and history, a token replaced, and a cheque locked as the
-- screen read it. None is callable by program users.

-- The hub's bulletin: the caller holds the cash hub's right, acts on the own branch and on his own open
-- bulletin, which stays locked until commit. Returns the caller's code.
CREATE OR REPLACE FUNCTION dbo.FnCaixaDoUsuario(pSglUni varchar, pNumBCX integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
BEGIN
    PERFORM ExigeDireito('MitOpeCxa', 'Usuário sem permissão para operar o caixa.');
    PERFORM ExigeFilialPropria(pSglUni);
    PERFORM FnTravaBcxDoUsuario(pSglUni, pNumBCX, vCodUsu);
    RETURN vCodUsu;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnCaixaDoUsuario(varchar, integer) FROM PUBLIC, "Usuarios";

-- One movement of a locked bulletin, numbered from its counter; its authentication number.
CREATE OR REPLACE FUNCTION dbo.FnLancaMovimento(pSglUni varchar, pNumBCX integer, pVlrDeb numeric, pVlrCre numeric,
                                                pNumCnt varchar, pDscHis text, pNomEmp varchar DEFAULT NULL,
                                                pNumNF integer DEFAULT NULL, pDatDep timestamp DEFAULT NULL)
RETURNS integer
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vNumAut integer;
BEGIN
    UPDATE TbBCX SET Num_AutUlt = Num_AutUlt + 1
     WHERE Sgl_Uni = pSglUni AND Num_BCX = pNumBCX
    RETURNING Num_AutUlt INTO vNumAut;
    INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Deb, Vlr_Cre, Num_Cnt, Dsc_His, Flg_Rec, Nom_Emp, Num_NF, Dat_Dep)
    VALUES (pSglUni, pNumBCX, vNumAut, pVlrDeb, pVlrCre, pNumCnt, pDscHis, 'N', pNomEmp, pNumNF, pDatDep);
    RETURN vNumAut;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnLancaMovimento(varchar, integer, numeric, numeric, varchar, text, varchar, integer,
                                                timestamp) FROM PUBLIC, "Usuarios";

-- The debit ('D') or credit ('C') account of a cash operation (TbOpeCaixa's code) with its type and history
-- template: the account as stored when the operation is of the matrix (Flg_Mtz 'S'), else the branch's
-- accounting code, a point and the account. No row when the operation is not registered.
CREATE OR REPLACE FUNCTION dbo.FnContaDaOperacao(pSglUni varchar, pCodOpe integer, pLado char)
RETURNS TABLE (Num_Cnt varchar, Dsc_His varchar, Tip_Ope char(2))
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT (CASE WHEN coalesce(O.Flg_Mtz, 'S') = 'S' THEN C.Conta
             ELSE btrim(U.Cod_Cnt) || '.' || C.Conta END)::varchar,
       O.Dsc_His, O.Tip_Ope
  FROM TbOpeCaixa O
  CROSS JOIN LATERAL (SELECT CASE pLado WHEN 'D' THEN O.Num_CntDeb ELSE O.Num_CntCre END AS Conta) C
  LEFT JOIN TbUnidades U ON U.Sgl_Uni = pSglUni
 WHERE O.Cod_Ope = pCodOpe
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnContaDaOperacao(varchar, integer, char) FROM PUBLIC, "Usuarios";

-- The same for the system's own operation of a type (the first registered).
CREATE OR REPLACE FUNCTION dbo.FnContaOperacao(pSglUni varchar, pTipOpe varchar, pLado char)
RETURNS TABLE (Num_Cnt varchar, Dsc_His varchar)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT F.Num_Cnt, F.Dsc_His
  FROM FnContaDaOperacao(pSglUni, (SELECT min(O.Cod_Ope) FROM TbOpeCaixa O WHERE O.Tip_Ope = pTipOpe), pLado) F
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnContaOperacao(varchar, varchar, char) FROM PUBLIC, "Usuarios";

-- The first occurrence of a token becomes a blank, the value and a blank; a missing token leaves the text.
CREATE OR REPLACE FUNCTION dbo.FnSubstituiToken(pTexto text, pToken text, pValor text)
RETURNS text
LANGUAGE sql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT CASE WHEN strpos(pTexto, pToken) > 0
            THEN overlay(pTexto PLACING ' ' || coalesce(pValor, '') || ' ' FROM strpos(pTexto, pToken) FOR length(pToken))
            ELSE pTexto END
$$;

-- The refusal of a cheque that is no longer as the screen read it, naming it.
CREATE OR REPLACE FUNCTION dbo.FnRecusaCheque(pNumBCX integer, pChave jsonb)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    RAISE EXCEPTION 'O cheque nº % (banco %, agência %, conta %) do BCX % foi alterado ou retirado por outra estação. Atualize a lista.',
        pChave ->> 'cheque', pChave ->> 'banco', pChave ->> 'agencia', pChave ->> 'conta', pNumBCX;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnRecusaCheque(integer, jsonb) FROM PUBLIC, "Usuarios";

-- A cheque as the screen read it, locked until commit: of the branch and bulletin, with its bank data, of one
-- of the types and statuses given ('' for any status), not handed back by a refund. Anything else (deleted, moved,
-- changed meanwhile) is refused naming the cheque.
CREATE OR REPLACE FUNCTION dbo.FnTravaCheque(pSglUni varchar, pNumBCX integer, pChave jsonb, pTipos text, pStatus text)
RETURNS dbo.TbCheques
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChq TbCheques;
BEGIN
    SELECT * INTO vChq FROM TbCheques C
     WHERE C.Sgl_Uni = pSglUni AND C.Num_BCX = pNumBCX
       AND C.Num_Banco = pChave ->> 'banco' AND C.Num_Agc = pChave ->> 'agencia'
       AND C.Num_Cnt = pChave ->> 'conta' AND C.Num_Chq = pChave ->> 'cheque'
       FOR UPDATE;
    IF NOT FOUND OR vChq.Cod_NFDvl IS NOT NULL OR strpos(pTipos, coalesce(vChq.Flg_Tip, '?')) = 0
       OR (pStatus <> '' AND strpos(pStatus, coalesce(vChq.Flg_Sta, '?')) = 0) THEN
        PERFORM FnRecusaCheque(pNumBCX, pChave);
    END IF;
    RETURN vChq;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnTravaCheque(varchar, integer, jsonb, text, text) FROM PUBLIC, "Usuarios";

-- The keys of a list of cheques in key order, each once, so that every writer locks them in the same order.
-- A bulletin's number that is not one is refused before any key is read.
CREATE OR REPLACE FUNCTION dbo.FnChavesCheques(pCheques jsonb)
RETURNS SETOF jsonb
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeCamposDasLinhas(pCheques, '{"num_bcx": "integer"}', 'operação não efetuada');
    RETURN QUERY
    SELECT DISTINCT ON (K.Num_BCX, K.Banco, K.Agencia, K.Conta, K.Cheque) K.Chave
      FROM (SELECT E AS Chave, (E ->> 'num_bcx')::integer AS Num_BCX, E ->> 'banco' AS Banco,
                   E ->> 'agencia' AS Agencia, E ->> 'conta' AS Conta, E ->> 'cheque' AS Cheque
              FROM jsonb_array_elements(CASE WHEN jsonb_typeof(pCheques) = 'array' THEN pCheques ELSE '[]' END) E) K
     ORDER BY K.Num_BCX, K.Banco, K.Agencia, K.Conta, K.Cheque;
END
$$;
