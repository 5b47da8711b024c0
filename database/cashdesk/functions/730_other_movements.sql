-- The hub's other movements: payments and their reversals, cash differences, deposits for the DG and balance
-- transfers between bulletins. Each is one call on the caller's own open bulletin under the hub's right; the
-- server takes accounts and histories from the operation's code and refuses a value that is not a positive
-- amount.

CREATE OR REPLACE FUNCTION dbo.FnExigeValorCaixa(pValor numeric, pMensagem text)
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF pValor IS NULL OR pValor = 'NaN' OR pValor <= 0 OR pValor >= 1e10 OR pValor <> round(pValor, 2) THEN
        RAISE EXCEPTION '%', pMensagem;
    END IF;
    RETURN pValor;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnExigeValorCaixa(numeric, text) FROM PUBLIC, "Usuarios";

-- A miscellaneous payment (mode 0, a debit) or its reversal (mode 1, a credit) on the operation chosen (its
-- code): 'PD' (the branch's own payments too), the refunds, 'DC', 'CM' and the book-set discount 'RL'; a
-- reversal also 'DD', or, with no operation, 'CN': a user's salary-advance account of the branch's chart
-- (pNumCnt), by no more than it holds. With an invoice number the company and number go into the movement and
-- its history; without, their tokens become blanks. Returns the authentication number.
CREATE OR REPLACE FUNCTION dbo.SpPgtDiv(pSglUni varchar, pNumBCX integer, pModo integer, pCodOpe integer,
                             pNumCnt varchar, pValor numeric, pNumNF integer, pNomEmp varchar)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vTipOpe varchar := 'CN';
    vConta varchar;
    vHis text := 'PAGAR AO TITULAR VR ';
    vEmp varchar := CASE WHEN pNumNF IS NOT NULL THEN upper(btrim(pNomEmp)) END;
    vSaldo numeric;
    o record;
BEGIN
    PERFORM FnCaixaDoUsuario(pSglUni, pNumBCX);
    PERFORM FnExigeValorCaixa(pValor, 'Valor inválido.');
    IF pCodOpe IS NOT NULL THEN
        SELECT * INTO o FROM FnContaDaOperacao(pSglUni, pCodOpe, 'D');
        vTipOpe := o.Tip_Ope;
        vConta := o.Num_Cnt;
        vHis := CASE vTipOpe WHEN 'CM' THEN 'PG ACERTO DIFERENÇA DE CAIXA' WHEN 'RL' THEN 'VR REF. DESCONTO' ELSE o.Dsc_His END;
    ELSE
        -- The account row is locked: two reversals on one account take turns, each bounded by what the other left.
        SELECT P.Num_Cnt INTO vConta FROM TbPlaConta P
         WHERE P.Sgl_Uni = pSglUni AND P.Num_Cnt = pNumCnt
           AND EXISTS (SELECT 1 FROM TbUsuarios U WHERE U.Num_Cnt = P.Num_Cnt)
           FOR UPDATE OF P;
    END IF;
    IF pModo NOT IN (0, 1) OR vConta IS NULL AND vTipOpe = 'CN'
       OR NOT coalesce(vTipOpe, '') = ANY (CASE pModo WHEN 0 THEN ARRAY['PD', 'DM', 'DF', 'DL', 'DP', 'DT', 'DC', 'CM', 'RL']
                                           ELSE ARRAY['PD', 'DM', 'DF', 'DL', 'DP', 'DT', 'DC', 'CM', 'RL', 'DD', 'CN'] END) THEN
        RAISE EXCEPTION 'Conta não escolhida.';
    END IF;
    IF pNumNF IS NOT NULL AND (pNumNF <= 0 OR coalesce(vEmp, '') = '' OR length(vEmp) > 40) THEN
        RAISE EXCEPTION 'Número da Nota Fiscal inválido.';
    END IF;
    -- A salary-advance account gives back no more than it holds: what was advanced on it and not yet reversed.
    IF pModo = 1 AND vTipOpe = 'CN' THEN
        vSaldo := (SELECT coalesce(sum(coalesce(M.Vlr_Deb, 0) - coalesce(M.Vlr_Cre, 0)), 0) FROM TbMovBcx M
                    WHERE M.Sgl_Uni = pSglUni AND M.Num_Cnt = vConta);
        IF pValor > vSaldo THEN
            RAISE EXCEPTION 'O estorno de % excede o saldo da conta de adiantamento % (%). Operação não efetuada.',
                FnTextoValor(pValor), vConta, FnTextoValor(greatest(vSaldo, 0));
        END IF;
    END IF;
    IF pModo = 1 THEN
        vHis := CASE vTipOpe WHEN 'CN' THEN 'RC ACERTO DIFERENÇA DE CAIXA' ELSE 'RC ESTORNO <EMP> NF No. <NF>' END;
    END IF;
    IF pModo = 0 THEN
        PERFORM FnExigeDinheiroParaPagar(pSglUni, pNumBCX, pValor);
    END IF;
    vHis := FnSubstituiToken(FnSubstituiToken(vHis, '<EMP>', vEmp), '<NF>', pNumNF::text);
    RETURN FnLancaMovimento(pSglUni, pNumBCX, CASE pModo WHEN 0 THEN pValor ELSE 0 END,
                            CASE pModo WHEN 1 THEN pValor ELSE 0 END, vConta, vHis, vEmp, pNumNF);
END
$$;

-- A cash shortfall (mode 0: a debit on the bulletin owner's salary-advance account) or surplus (mode 1: a
-- credit on the 'CM' credit account, its template dated with the bulletin's day), with its TbHistDifCaixa row.
CREATE OR REPLACE FUNCTION dbo.SpDifCaixa(pSglUni varchar, pNumBCX integer, pModo integer, pValor numeric, pDscHis varchar)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnCaixaDoUsuario(pSglUni, pNumBCX);
    vHis varchar := upper(btrim(coalesce(pDscHis, '')));
    vConta varchar;
    vTexto text;
    o record;
BEGIN
    PERFORM FnExigeValorCaixa(pValor, 'Valor inválido.');
    IF pModo NOT IN (0, 1) OR length(vHis) > 40 THEN
        RAISE EXCEPTION 'Diferença de caixa inválida.';
    END IF;
    IF pModo = 0 THEN
        SELECT U.Num_Cnt INTO vConta FROM TbUsuarios U WHERE U.Cod_Usu = vCodUsu;
        vTexto := btrim('PAGAR AO TITULAR VR ' || vHis);
    ELSE
        SELECT * INTO o FROM FnContaOperacao(pSglUni, 'CM', 'C');
        vConta := o.Num_Cnt;
        vTexto := btrim(FnSubstituiToken(coalesce(o.Dsc_His, ''), '<DATA>',
                                         (SELECT to_char(B.Dat_BCX, 'DD/MM/YYYY') FROM TbBCX B
                                           WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCX)) || ' ' || vHis);
    END IF;
    INSERT INTO TbHistDifCaixa (Sgl_Uni, Num_BCX, Vlr_Dif, Flg_DebCre, Dsc_His)
    VALUES (pSglUni, pNumBCX, pValor, CASE pModo WHEN 0 THEN 'D' ELSE 'C' END, vHis);
    IF pModo = 0 THEN
        PERFORM FnExigeDinheiroParaPagar(pSglUni, pNumBCX, pValor);
    END IF;
    RETURN FnLancaMovimento(pSglUni, pNumBCX, CASE pModo WHEN 0 THEN pValor ELSE 0 END,
                            CASE pModo WHEN 1 THEN pValor ELSE 0 END, vConta, vTexto);
END
$$;

-- A deposit of cash for the DG or the bank: a debit on the 'DD' account with its template, dated today on the
-- server's clock.
CREATE OR REPLACE FUNCTION dbo.SpDepDG(pSglUni varchar, pNumBCX integer, pValor numeric)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    o record;
BEGIN
    PERFORM FnCaixaDoUsuario(pSglUni, pNumBCX);
    PERFORM FnExigeValorCaixa(pValor, 'Valor Inválido !');
    PERFORM FnExigeDinheiroParaPagar(pSglUni, pNumBCX, pValor);
    SELECT * INTO o FROM FnContaOperacao(pSglUni, 'DD', 'D');
    RETURN FnLancaMovimento(pSglUni, pNumBCX, pValor, 0, o.Num_Cnt, o.Dsc_His, NULL, NULL, current_date::timestamp);
END
$$;

-- A transfer of balance from the caller's own open bulletin to another open one of the branch: both rows are
-- locked in number order, so that crosswise transfers take turns; each movement is numbered from its own
-- bulletin. Both movements or none.
CREATE OR REPLACE FUNCTION dbo.SpTrfSaldo(pSglUni varchar, pNumBCXOri integer, pNumBCXDst integer, pValor numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
    o record;
BEGIN
    PERFORM ExigeDireito('MitOpeCxa', 'Usuário sem permissão para operar o caixa.');
    PERFORM ExigeFilialPropria(pSglUni);
    PERFORM FnExigeValorCaixa(pValor, 'Valor Inválido !');
    IF pNumBCXDst IS NULL OR pNumBCXDst = pNumBCXOri THEN
        RAISE EXCEPTION 'Escolha o BCX destino.';
    END IF;
    PERFORM 1 FROM TbBCX B WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX IN (pNumBCXOri, pNumBCXDst)
      ORDER BY B.Num_BCX FOR UPDATE;
    PERFORM FnTravaBcxDoUsuario(pSglUni, pNumBCXOri, vCodUsu);
    IF NOT EXISTS (SELECT 1 FROM TbBCX B WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCXDst AND B.Flg_Sta = 'A') THEN
        RAISE EXCEPTION 'O BCX destino % não está aberto.', pNumBCXDst;
    END IF;
    PERFORM FnExigeDinheiroParaPagar(pSglUni, pNumBCXOri, pValor);
    SELECT * INTO o FROM FnContaOperacao(pSglUni, 'TS', 'D');
    PERFORM FnLancaMovimento(pSglUni, pNumBCXOri, pValor, 0, o.Num_Cnt,
                             FnSubstituiToken(FnSubstituiToken(coalesce(o.Dsc_His, ''), '<RC/PG>', 'PG'), '<BCX>', pNumBCXDst::text));
    PERFORM FnLancaMovimento(pSglUni, pNumBCXDst, 0, pValor, o.Num_Cnt,
                             FnSubstituiToken(FnSubstituiToken(coalesce(o.Dsc_His, ''), '<RC/PG>', 'RC'), '<BCX>', pNumBCXOri::text));
END
$$;
