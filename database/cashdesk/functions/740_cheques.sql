-- Every change of a cheque: deletion, deposit batches, pre-dated sending and the returned cheques. Cheques are
-- named by their six key columns ({"num_bcx", "banco", "agencia", "conta", "cheque"} with the branch) and
-- must still be as the screen read them; a list is taken whole or not at all.

-- Program users hold no write on cheques any more, so the guard that sorted their writes has nothing to sort.
DROP TRIGGER IF EXISTS TgDonoGuarda ON dbo.TbCheques;
DROP FUNCTION IF EXISTS dbo.FnChequeDeBcxFechado(jsonb, jsonb);

-- Deletes a cheque still to deposit of an open bulletin: from the cheque query (right "BbtExcCheque") or from the
-- caller's own (the deletion dialog after a payment or refund). A closed bulletin is history: its cheques stay
-- as it was closed with them. False when it is no longer to deposit (deposited or deleted meanwhile).
CREATE OR REPLACE FUNCTION dbo.SpDelCheque(pSglUni varchar, pNumBCX integer, pBanco varchar, pAgc varchar, pCnt varchar, pChq varchar)
RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
    vBcx record;
BEGIN
    PERFORM ExigeFilialPropria(pSglUni);
    SELECT B.Flg_Sta, B.Cod_Usu INTO vBcx FROM TbBCX B WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCX FOR SHARE;
    IF NOT TemDireito('BbtExcCheque') AND (vBcx.Flg_Sta IS DISTINCT FROM 'A' OR vBcx.Cod_Usu IS DISTINCT FROM vCodUsu) THEN
        RAISE EXCEPTION 'Usuário sem permissão para excluir este cheque.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF vBcx.Flg_Sta IS DISTINCT FROM 'A' THEN
        RAISE EXCEPTION 'O cheque pertence a um BCX fechado e não pode ser excluído.';
    END IF;
    DELETE FROM TbCheques C
     WHERE C.Sgl_Uni = pSglUni AND C.Num_BCX = pNumBCX AND C.Num_Banco = pBanco AND C.Num_Agc = pAgc
       AND C.Num_Cnt = pCnt AND C.Num_Chq = pChq AND C.Flg_Sta = 'A';
    RETURN FOUND;
END
$$;

-- A deposit batch of normal cheques to deposit of the caller's own open bulletin: numbered from "Num_Lot",
-- worth their sum, dated with the bulletin's day. Returns its number.
CREATE OR REPLACE FUNCTION dbo.SpLoteDepChq(pSglUni varchar, pNumBCX integer, pCheques jsonb)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnCaixaDoUsuario(pSglUni, pNumBCX);
    vLote integer;
    vSoma numeric := 0;
    vChave jsonb;
BEGIN
    FOR vChave IN SELECT FnChavesCheques(pCheques) LOOP
        vSoma := vSoma + coalesce((FnTravaCheque(pSglUni, pNumBCX, vChave, 'N', 'A')).Vlr_Chq, 0);
    END LOOP;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Selecione os cheques a depositar.';
    END IF;
    vLote := FnProximaSequencia('NUM_LOT');
    INSERT INTO TbLoteDepChq (Num_Lot, Sgl_Uni, Num_BCX, Vlr_Dep, Dat_Lot, Cod_Usu)
    SELECT vLote, pSglUni, pNumBCX, vSoma, B.Dat_BCX::date, vCodUsu FROM TbBCX B
     WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCX;
    UPDATE TbCheques C SET Flg_Sta = 'D', Num_Lot = vLote
      FROM FnChavesCheques(pCheques) L(Chave)
     WHERE C.Sgl_Uni = pSglUni AND C.Num_BCX = pNumBCX AND C.Num_Banco = L.Chave ->> 'banco'
       AND C.Num_Agc = L.Chave ->> 'agencia' AND C.Num_Cnt = L.Chave ->> 'conta' AND C.Num_Chq = L.Chave ->> 'cheque';
    RETURN vLote;
END
$$;

-- Takes deposited normal cheques of the caller's own open bulletin back to deposit; each batch is reduced by
-- its cheques and the cheques keep their batch number.
CREATE OR REPLACE FUNCTION dbo.SpRetornaChqLote(pSglUni varchar, pNumBCX integer, pCheques jsonb)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChave jsonb;
    vChq TbCheques;
BEGIN
    PERFORM FnCaixaDoUsuario(pSglUni, pNumBCX);
    FOR vChave IN SELECT FnChavesCheques(pCheques) LOOP
        vChq := FnTravaCheque(pSglUni, pNumBCX, vChave, 'N', 'D');
        UPDATE TbCheques C SET Flg_Sta = 'A'
         WHERE (C.Sgl_Uni, C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)
           = (vChq.Sgl_Uni, vChq.Num_BCX, vChq.Num_Banco, vChq.Num_Agc, vChq.Num_Cnt, vChq.Num_Chq);
        UPDATE TbLoteDepChq L SET Vlr_Dep = greatest(L.Vlr_Dep - coalesce(vChq.Vlr_Chq, 0), 0) WHERE L.Num_Lot = vChq.Num_Lot;
    END LOOP;
END
$$;

-- Records the day pre-dated cheques waiting for their date ('P'/'D') were sent to the bank (pModo 'E'), or
-- cancels that record ('C'). Every cheque must be unsent (to send) or sent (to cancel); all or none.
CREATE OR REPLACE FUNCTION dbo.SpEnviaChqPre(pSglUni varchar, pCheques jsonb, pModo varchar, pDatEnv date)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChave jsonb;
    vChq TbCheques;
    vQtd integer := 0;
BEGIN
    PERFORM ExigeDireito('MitCtrChqPre', 'Usuário sem permissão para controlar cheques pré-datados.');
    PERFORM ExigeFilialPropria(pSglUni);
    IF pModo IS DISTINCT FROM 'E' AND pModo IS DISTINCT FROM 'C' THEN
        RAISE EXCEPTION 'Operação de envio inválida.';
    END IF;
    IF pModo = 'E' AND (pDatEnv IS NULL OR pDatEnv < date '1900-01-01' OR pDatEnv > date '2999-12-31') THEN
        RAISE EXCEPTION 'Data inválida.';
    END IF;
    FOR vChave IN SELECT FnChavesCheques(pCheques) LOOP
        vChq := FnTravaCheque(pSglUni, (vChave ->> 'num_bcx')::integer, vChave, 'P', 'D');
        IF (vChq.Dat_ChqPreEnvBco IS NULL) <> (pModo = 'E') THEN
            PERFORM FnRecusaCheque(vChq.Num_BCX, vChave);
        END IF;
        UPDATE TbCheques C SET Dat_ChqPreEnvBco = CASE pModo WHEN 'E' THEN pDatEnv END
         WHERE (C.Sgl_Uni, C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)
           = (vChq.Sgl_Uni, vChq.Num_BCX, vChq.Num_Banco, vChq.Num_Agc, vChq.Num_Cnt, vChq.Num_Chq);
        vQtd := vQtd + 1;
    END LOOP;
    IF vQtd = 0 THEN
        RAISE EXCEPTION 'Selecione pelo menos um cheque pré-datado.';
    END IF;
    RETURN vQtd;
END
$$;

-- The 'CD' credit of returned cheques entering the caller's bulletin, their numbers in the history.
CREATE OR REPLACE FUNCTION dbo.FnCreditaChqDev(pSglUni varchar, pNumBCX integer, pValor numeric, pNumeros text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    o record;
BEGIN
    SELECT * INTO o FROM FnContaOperacao(pSglUni, 'CD', 'C');
    RETURN FnLancaMovimento(pSglUni, pNumBCX, 0, pValor, o.Num_Cnt, FnSubstituiToken(o.Dsc_His, '<CHQ>', pNumeros));
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnCreditaChqDev(varchar, integer, numeric, text) FROM PUBLIC, "Usuarios";

-- Receives cheques returned by the bank or the DG: normal or pre-dated cheques of a closed bulletin of the
-- branch move into the caller's own open bulletin as returned, awaiting a solution, with one 'CD' credit of
-- their sum. A cheque received meanwhile elsewhere refuses the whole receipt.
CREATE OR REPLACE FUNCTION dbo.SpRecebeChqDev(pSglUni varchar, pNumBCX integer, pNumBCXOri integer, pCheques jsonb)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChave jsonb;
    vChq TbCheques;
    vSoma numeric := 0;
    vNumeros text[] := '{}';
    vSta char(1);
BEGIN
    PERFORM FnCaixaDoUsuario(pSglUni, pNumBCX);
    SELECT B.Flg_Sta INTO vSta FROM TbBCX B WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCXOri;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Este BCX não existe !';
    END IF;
    IF vSta = 'A' THEN
        RAISE EXCEPTION 'Este BCX ainda está aberto';
    END IF;
    FOR vChave IN SELECT FnChavesCheques(pCheques) LOOP
        vChq := FnTravaCheque(pSglUni, pNumBCXOri, vChave, 'NP', '');
        UPDATE TbCheques C SET Num_BCX = pNumBCX, Flg_Tip = 'D', Flg_Sta = 'E'
         WHERE (C.Sgl_Uni, C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)
           = (vChq.Sgl_Uni, vChq.Num_BCX, vChq.Num_Banco, vChq.Num_Agc, vChq.Num_Cnt, vChq.Num_Chq);
        vSoma := vSoma + coalesce(vChq.Vlr_Chq, 0);
        vNumeros := vNumeros || vChq.Num_Chq::text;
    END LOOP;
    IF cardinality(vNumeros) = 0 THEN
        RAISE EXCEPTION 'Selecione os cheques devolvidos a receber.';
    END IF;
    RETURN FnCreditaChqDev(pSglUni, pNumBCX, vSoma, array_to_string(vNumeros, ', '));
END
$$;

-- Registers a returned cheque that is not on file into the caller's own open bulletin, with its 'CD' credit.
CREATE OR REPLACE FUNCTION dbo.SpCadChqDev(pSglUni varchar, pNumBCX integer, pBanco varchar, pAgc varchar, pCnt varchar,
                                           pChq varchar, pCodAlu integer, pNomAlu varchar, pValor numeric)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vAut integer;
BEGIN
    PERFORM FnCaixaDoUsuario(pSglUni, pNumBCX);
    PERFORM FnExigeValorCaixa(pValor, 'Valor do cheque inválido.');
    IF coalesce(btrim(pBanco), '') = '' OR coalesce(btrim(pAgc), '') = '' OR coalesce(btrim(pCnt), '') = ''
       OR coalesce(btrim(pChq), '') = '' THEN
        RAISE EXCEPTION 'Campo obrigatório não preenchido.';
    END IF;
    IF pCodAlu IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TbAlunos A WHERE A.Cod_Alu = pCodAlu) THEN
        RAISE EXCEPTION 'Aluno Não cadastrado !';
    END IF;
    INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Cod_Alu, Nom_Alu, Vlr_Chq, Flg_Sta, Flg_Tip)
    VALUES (pSglUni, pNumBCX, upper(pBanco), pAgc, pCnt, pChq, pCodAlu, NULLIF(btrim(pNomAlu), ''), pValor, 'E', 'D');
    vAut := FnCreditaChqDev(pSglUni, pNumBCX, pValor, pChq);
    PERFORM FnExigeTrocoEmDinheiro(pSglUni, pNumBCX, vAut - 1, pValor);
    RETURN vAut;
END
$$;

-- A returned cheque of the caller's own open bulletin, locked as the screen read it.
CREATE OR REPLACE FUNCTION dbo.FnChqDevDoCaixa(pSglUni varchar, pNumBCX integer, pChave jsonb)
RETURNS dbo.TbCheques
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM FnCaixaDoUsuario(pSglUni, pNumBCX);
    RETURN FnTravaCheque(pSglUni, pNumBCX, pChave, 'D', '');
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnChqDevDoCaixa(varchar, integer, jsonb) FROM PUBLIC, "Usuarios";

-- Writes off an uncollectible returned cheque: a 'CI' debit of its value, and the cheque leaves the file. Only
-- a student's cheque: the debit is then charged to him.
CREATE OR REPLACE FUNCTION dbo.SpBaixaChqDev(pSglUni varchar, pNumBCX integer, pChave jsonb)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChq TbCheques := FnChqDevDoCaixa(pSglUni, pNumBCX, pChave);
    o record;
BEGIN
    IF coalesce(vChq.Cod_Alu, 0) = 0 THEN
        RAISE EXCEPTION 'Não poderá ser lançado o débito, pois este cheque pertence a um aluno de outra filial.';
    END IF;
    DELETE FROM TbCheques C
     WHERE (C.Sgl_Uni, C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)
           = (vChq.Sgl_Uni, vChq.Num_BCX, vChq.Num_Banco, vChq.Num_Agc, vChq.Num_Cnt, vChq.Num_Chq);
    SELECT * INTO o FROM FnContaOperacao(pSglUni, 'CI', 'D');
    RETURN FnLancaMovimento(pSglUni, pNumBCX, vChq.Vlr_Chq, 0, o.Num_Cnt,
                            FnSubstituiToken(FnSubstituiToken(FnSubstituiToken(o.Dsc_His, '<CHQ>', vChq.Num_Chq), '<BCO>',
                                                              vChq.Num_Banco), '<AGC>', vChq.Num_Agc));
END
$$;

-- Puts a returned cheque back to deposit as a normal one.
CREATE OR REPLACE FUNCTION dbo.SpReapresentaChq(pSglUni varchar, pNumBCX integer, pChave jsonb)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChq TbCheques := FnChqDevDoCaixa(pSglUni, pNumBCX, pChave);
BEGIN
    UPDATE TbCheques C SET Flg_Sta = 'A', Flg_Tip = 'N', Flg_IdentNORBA = NULL
     WHERE (C.Sgl_Uni, C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)
           = (vChq.Sgl_Uni, vChq.Num_BCX, vChq.Num_Banco, vChq.Num_Agc, vChq.Num_Cnt, vChq.Num_Chq);
END
$$;

-- A returned cheque swapped for cash leaves the file; the cash takes its place in "Dinheiro + Vales".
CREATE OR REPLACE FUNCTION dbo.SpTrocaChqDin(pSglUni varchar, pNumBCX integer, pChave jsonb)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChq TbCheques := FnChqDevDoCaixa(pSglUni, pNumBCX, pChave);
BEGIN
    DELETE FROM TbCheques C
     WHERE (C.Sgl_Uni, C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)
           = (vChq.Sgl_Uni, vChq.Num_BCX, vChq.Num_Banco, vChq.Num_Agc, vChq.Num_Cnt, vChq.Num_Chq);
END
$$;

-- A returned cheque swapped for a new one, normal or pre-dated (with its deposit date), of the same value: no
-- movement is posted, so another value would move money between cash and cheques unbooked.
CREATE OR REPLACE FUNCTION dbo.SpTrocaChqNovo(pSglUni varchar, pNumBCX integer, pChave jsonb, pBanco varchar,
                                              pAgc varchar, pCnt varchar, pChq varchar, pTip varchar, pDatDep date,
                                              pValor numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vChq TbCheques := FnChqDevDoCaixa(pSglUni, pNumBCX, pChave);
BEGIN
    IF pValor IS DISTINCT FROM vChq.Vlr_Chq THEN
        RAISE EXCEPTION 'O valor do novo cheque deve ser igual ao do cheque devolvido.';
    END IF;
    IF coalesce(btrim(pBanco), '') = '' OR coalesce(btrim(pAgc), '') = '' OR coalesce(btrim(pCnt), '') = ''
       OR coalesce(btrim(pChq), '') = '' OR pTip IS NULL OR pTip NOT IN ('N', 'P') OR (pTip = 'P' AND pDatDep IS NULL) THEN
        RAISE EXCEPTION 'Dados do novo cheque incompletos.';
    END IF;
    UPDATE TbCheques C
       SET Num_Banco = upper(pBanco), Num_Agc = pAgc, Num_Cnt = pCnt, Num_Chq = pChq, Flg_Sta = 'A', Flg_Tip = pTip,
           Dat_Dep = CASE pTip WHEN 'P' THEN pDatDep END, Flg_IdentNORBA = NULL
     WHERE (C.Sgl_Uni, C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)
           = (vChq.Sgl_Uni, vChq.Num_BCX, vChq.Num_Banco, vChq.Num_Agc, vChq.Num_Cnt, vChq.Num_Chq);
END
$$;
