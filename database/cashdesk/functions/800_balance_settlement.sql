-- Settlement of one debit/credit balance on its own: a debit received from the student, a credit paid out,
-- booked in the caller's open bulletin with its document, in the caller's transaction.

-- The value of a balance row as the cash desk shows it: a percentage of the level's plan-1 instalment integral
-- value of the price period (the row's own period while the level has open instalments there, else the current
-- period, or the holiday course's period for its rows), in cents, half away from zero.
CREATE OR REPLACE FUNCTION dbo.FnValorSaldoDebCre(pNumPer varchar, pCodAlu integer, pCodCur integer, pNumNiv integer,
                                                  pPerDebCreAcu numeric)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT round(pPerDebCreAcu * coalesce(p.VlrInt, 0) / 100, 2)
      FROM (SELECT coalesce(NULLIF(btrim(min(P.sNumPerLV)), ''), '9999/9') AS PerLV, min(P.Num_PerAtu) AS PerAtu
              FROM TbParametros P) a
     CROSS JOIN LATERAL (
           SELECT CASE WHEN EXISTS (SELECT 1 FROM TbFF f
                                      JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Cur = f.Cod_Cur
                                                        AND m.Num_Niv = f.Num_Niv AND m.Num_Tur = f.Num_Tur
                                                        AND m.Cod_Alu = f.Cod_Alu AND m.Flg_FF = 'A'
                                     WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Cur = pCodCur
                                       AND f.Num_Niv = pNumNiv AND f.Cod_Bxa IS NULL) THEN pNumPer
                       WHEN pNumPer = a.PerLV THEN a.PerLV
                       ELSE a.PerAtu END AS Per) x
      LEFT JOIN LATERAL FnPrecoParcela(x.Per, pCodCur, pNumNiv, NULL, pCodAlu, 1) p ON true
$$;

-- The operation of a settlement or refund, with the account it books on (Flg_Mtz "N": the branch's accounting
-- code, a point and the account) and its fiscal code; refuses an operation that cannot be booked.
CREATE OR REPLACE FUNCTION dbo.FnOperacaoCaixa(pSglUni varchar, pTipOpe varchar, pDebito boolean,
                                               OUT Num_Cnt varchar, OUT Dsc_His varchar, OUT Cod_CFO varchar)
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    r record;
BEGIN
    SELECT CASE WHEN pDebito THEN O.Num_CntDeb ELSE O.Num_CntCre END AS Conta, O.Flg_Mtz, O.Dsc_His, O.Cod_CFO,
           U.Cod_Cnt
      INTO r
      FROM TbOpeCaixa O LEFT JOIN TbUnidades U ON U.Sgl_Uni = pSglUni
     WHERE O.Tip_Ope = pTipOpe ORDER BY O.Cod_Ope LIMIT 1;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'A operação de caixa "%" não está cadastrada.', pTipOpe;
    END IF;
    IF NULLIF(btrim(r.Conta), '') IS NULL THEN
        RAISE EXCEPTION 'A operação de caixa "%" não tem conta de %.', pTipOpe,
            CASE WHEN pDebito THEN 'débito' ELSE 'crédito' END;
    END IF;
    IF coalesce(r.Flg_Mtz, 'S') <> 'S' AND NULLIF(btrim(r.Cod_Cnt), '') IS NULL THEN
        RAISE EXCEPTION 'A conta da operação de caixa "%" não pôde ser formada: a filial não tem código contábil.',
            pTipOpe;
    END IF;
    Num_Cnt := CASE WHEN coalesce(r.Flg_Mtz, 'S') = 'S' THEN r.Conta ELSE btrim(r.Cod_Cnt) || '.' || r.Conta END;
    Dsc_His := r.Dsc_His;
    Cod_CFO := r.Cod_CFO;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnOperacaoCaixa(varchar, varchar, boolean) FROM PUBLIC, "Usuarios";

-- A document of the cash desk for a person, made at pAgora: a student addressed as his receipts are (the
-- responsible's name and address), or a person of another branch by name. Returns its code.
DROP FUNCTION IF EXISTS dbo.FnNovoDocumentoCaixa(varchar, integer, varchar, integer, varchar, numeric, numeric, varchar);
CREATE OR REPLACE FUNCTION dbo.FnNovoDocumentoCaixa(pSglUni varchar, pNumBCX integer, pCodCFO varchar,
                                                    pCodAlu integer, pNomAlu varchar, pVlrPrd numeric,
                                                    pVlrSer numeric, pOrgDoc varchar, pAgora timestamp)
RETURNS integer
LANGUAGE sql
SET search_path = dbo, public, pg_temp
AS $$
    INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, Num_CPFCGCDst, End_Dst, Bai_Dst, Cid_Dst,
                             CEP_Dst, UF_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Org_Doc, Vlr_Prd, Vlr_Ser, Vlr_Tot)
    SELECT pSglUni, pNumBCX, pCodCFO, pCodAlu,
           left(coalesce(CASE A.Flg_Res WHEN 'P' THEN A.Nom_Pai WHEN 'M' THEN A.Nom_Mae WHEN 'O' THEN A.Nom_Res
                                        ELSE A.Nom_Alu END, A.Nom_Alu, pNomAlu), 50),
           A.Num_CPFRes, A.End_Res, A.Bai_Res, A.Cid_Res, A.CEP_Res, A.UF_Res, pAgora::date, pAgora, 'N',
           'S', pOrgDoc, pVlrPrd, pVlrSer, pVlrPrd + pVlrSer
      FROM (SELECT 1) u LEFT JOIN TbAlunos A ON A.Cod_Alu = pCodAlu
    RETURNING Cod_NF
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnNovoDocumentoCaixa(varchar, integer, varchar, integer, varchar, numeric, numeric,
                                                    varchar, timestamp) FROM PUBLIC, "Usuarios";

-- One movement of a settlement or refund in the caller's locked bulletin, after its last authentication number.
CREATE OR REPLACE FUNCTION dbo.FnLancaMovCaixa(pSglUni varchar, pNumBCX integer, pCredito numeric, pDebito numeric,
                                               pNumCnt varchar, pDscHis varchar, pCodAlu integer, pNomAlu varchar,
                                               pCodNF integer)
RETURNS void
LANGUAGE sql
SET search_path = dbo, public, pg_temp
AS $$
    UPDATE TbBCX SET Num_AutUlt = Num_AutUlt + 1 WHERE Sgl_Uni = pSglUni AND Num_BCX = pNumBCX;
    INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu, Tip_Alu,
                          Cod_NF, Flg_Rec)
    SELECT pSglUni, pNumBCX, B.Num_AutUlt, pCredito, pDebito, pNumCnt, pDscHis, pCodAlu, pNomAlu,
           CASE WHEN pCodAlu IS NULL THEN 'O' ELSE 'M' END, pCodNF, 'S'
      FROM TbBCX B WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCX;
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnLancaMovCaixa(varchar, integer, numeric, numeric, varchar, varchar, integer, varchar,
                                               integer) FROM PUBLIC, "Usuarios";

-- The cheques of a settlement, as the payment entry checks them, written for the student with his name.
CREATE OR REPLACE FUNCTION dbo.FnGravaChequesRecebidos(pSglUni varchar, pNumBCX integer, pCheques jsonb,
                                                       pCodAlu integer, pNomAlu varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    c record;
BEGIN
    PERFORM ExigeCamposDasLinhas(pCheques, '{"Cod_Alu": "integer", "Dat_Dep": "date"}', 'liquidação não efetuada');
    FOR c IN SELECT * FROM FnLinhasCheque(coalesce(pCheques, '[]')) ORDER BY Ord LOOP
        IF c.Vlr_Chq IS NULL OR c.Vlr_Chq !~ '^[ \t\n\v\f\r]*[0-9]+([.][0-9]*)?[ \t\n\v\f\r]*$'
           OR round(c.Vlr_Chq::numeric, 2) <= 0 THEN
            RAISE EXCEPTION 'O valor do cheque % deve ser maior que zero.', coalesce(c.Num_Chq, '');
        ELSIF FnValorNaoFinito(c.Vlr_Chq, 'Vlr_Chq') IS NOT NULL THEN
            RAISE EXCEPTION '%; liquidação não efetuada.', FnValorNaoFinito(c.Vlr_Chq, 'Vlr_Chq');
        ELSIF coalesce(btrim(c.Num_Banco), '') = '' THEN
            RAISE EXCEPTION 'Digitação de campo "Banco" obrigatória.';
        ELSIF coalesce(btrim(c.Num_Agc), '') = '' THEN
            RAISE EXCEPTION 'Digitação de campo "Agência" obrigatória.';
        ELSIF coalesce(btrim(c.Num_Cnt), '') = '' THEN
            RAISE EXCEPTION 'Digitação de campo "Nº da Conta" obrigatória.';
        ELSIF coalesce(btrim(c.Num_Chq), '') = '' THEN
            RAISE EXCEPTION 'Digitação de campo "Nº do Cheque" obrigatória.';
        ELSIF c.Flg_Tip IS NULL OR c.Flg_Tip NOT IN ('N', 'P') THEN
            RAISE EXCEPTION 'O cheque % deve ser um cheque ("N") ou pré-datado ("P").', c.Num_Chq;
        ELSIF c.Flg_Tip = 'P' AND (c.Dat_Dep IS NULL OR c.Dat_Dep <= current_date) THEN
            RAISE EXCEPTION 'Data do cheque pré-datado deve ser maior que a data atual.';
        ELSIF c.Flg_Tip = 'N' AND c.Dat_Dep IS NOT NULL THEN
            RAISE EXCEPTION 'O cheque % não é pré-datado e não tem data de depósito.', c.Num_Chq;
        END IF;
        INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip,
                               Dat_Dep, Cod_Alu, Nom_Alu)
        VALUES (pSglUni, pNumBCX, c.Num_Banco, c.Num_Agc, c.Num_Cnt, c.Num_Chq, round(c.Vlr_Chq::numeric, 2), 'A',
                c.Flg_Tip, c.Dat_Dep, pCodAlu, pNomAlu);
    END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnGravaChequesRecebidos(varchar, integer, jsonb, integer, varchar) FROM PUBLIC, "Usuarios";

-- Settles the balance of (pNumPerDebCre, pCodAlu, pCodCur, pNumNiv) that the screen showed as pFlgDebCre and
-- pVlrAcu: the row is locked and valued again; a balance gone, turned or of another value is refused. A debit
-- above 0.00 is received (its cheques, pCheques as the receipt takes them, enter the bulletin) and credited on
-- the receipt operation's account; anything else is paid out, debited on the refund operation's account (the
-- movement trigger refuses what the bulletin cannot pay). The amount paid in the branch's current period grows
-- or shrinks by it (pNumPer is kept for the callers). Returns the document's code. The level's open instalments
-- are locked before the balance, as a receipt locks its instalments before it consumes the balance: of the two,
-- the second finds the balance gone.
DROP FUNCTION IF EXISTS dbo.SpLiqSaldoDebCre(varchar, integer, integer, integer, varchar, integer, integer, varchar,
                                            varchar, numeric, jsonb);
CREATE FUNCTION dbo.SpLiqSaldoDebCre(pSglUni varchar, pNumBCX integer, pCodUsu integer, pCodAlu integer,
                                     pNumPer varchar, pCodCur integer, pNumNiv integer, pNumPerDebCre varchar,
                                     pFlgDebCre varchar, pVlrAcu numeric, pCheques jsonb, OUT CodNF integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
    vPerLV varchar;
    vSaldo record;
    vValor numeric;
    vRecebe boolean;
    vOpe record;
    vNome varchar;
    vMat record;
    vAutAntes integer;
BEGIN
    IF pCodUsu IS DISTINCT FROM vCodUsu THEN
        RAISE EXCEPTION 'A liquidação só pode ser feita pelo próprio usuário conectado.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM ExigeValoresFinitos('Valor do saldo inválido.', pVlrAcu);
    IF pFlgDebCre = 'D' AND round(pVlrAcu, 2) > 0 THEN
        PERFORM ExigeDireito('LiqSaldoDB', 'Você não tem permissão para liquidar saldo de débito isoladamente.');
    ELSE
        PERFORM ExigeDireito('LiqSaldoCR', 'Você não tem permissão para liquidar saldo de crédito isoladamente.');
    END IF;
    PERFORM ExigeFilialPropria(pSglUni);
    vAutAntes := FnTravaBcxDoUsuario(pSglUni, pNumBCX, vCodUsu);

    PERFORM 1 FROM TbFF f
      JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Cur = f.Cod_Cur AND m.Num_Niv = f.Num_Niv
                        AND m.Num_Tur = f.Num_Tur AND m.Cod_Alu = f.Cod_Alu AND m.Flg_FF = 'A'
     WHERE f.Num_Per = pNumPerDebCre AND f.Cod_Alu = pCodAlu AND f.Cod_Cur = pCodCur AND f.Num_Niv = pNumNiv
       AND f.Cod_Bxa IS NULL
     ORDER BY f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par
       FOR UPDATE OF f;
    SELECT S.* INTO vSaldo FROM TbSaldoDebCre S
     WHERE S.Num_Per = pNumPerDebCre AND S.Cod_Alu = pCodAlu AND S.Cod_Cur = pCodCur AND S.Num_Niv = pNumNiv
       FOR UPDATE;
    IF FOUND THEN
        vValor := FnValorSaldoDebCre(pNumPerDebCre, pCodAlu, pCodCur, pNumNiv, vSaldo.Per_DebCreAcu);
    END IF;
    IF vValor IS NULL OR vSaldo.Flg_DebCre IS DISTINCT FROM pFlgDebCre OR vValor <> round(pVlrAcu, 2) THEN
        RAISE EXCEPTION 'O saldo de débito/crédito do aluno mudou ou já foi liquidado.';
    END IF;
    DELETE FROM TbSaldoDebCre S
     WHERE S.Num_Per = pNumPerDebCre AND S.Cod_Alu = pCodAlu AND S.Cod_Cur = pCodCur AND S.Num_Niv = pNumNiv;

    vPerLV := (SELECT coalesce(NULLIF(btrim(min(P.sNumPerLV)), ''), '9999/9') FROM TbParametros P);
    vRecebe := pFlgDebCre = 'D' AND vValor > 0;
    vOpe := FnOperacaoCaixa(pSglUni, CASE WHEN vRecebe THEN 'R' ELSE 'D' END
                                     || CASE WHEN pNumPerDebCre = vPerLV THEN 'F' ELSE 'M' END, NOT vRecebe);
    SELECT A.Nom_Alu INTO vNome FROM TbAlunos A WHERE A.Cod_Alu = pCodAlu;

    CodNF := FnNovoDocumentoCaixa(pSglUni, pNumBCX, vOpe.Cod_CFO, pCodAlu, vNome, 0, vValor, 'LiqSaldo',
                                  LOCALTIMESTAMP(0));
    -- The item stands on the level's enrolment (its open record, else the latest), at its lowest open
    -- instalment, else its last.
    SELECT m.Num_Tur, m.Pla_Pgto,
           coalesce((SELECT min(f.Num_Par) FROM TbFF f
                      WHERE f.Num_Per = m.Num_Per AND f.Cod_Alu = m.Cod_Alu AND f.Cod_Cur = m.Cod_Cur
                        AND f.Num_Niv = m.Num_Niv AND f.Num_Tur = m.Num_Tur AND f.Cod_Bxa IS NULL),
                    (SELECT max(f.Num_Par) FROM TbFF f
                      WHERE f.Num_Per = m.Num_Per AND f.Cod_Alu = m.Cod_Alu AND f.Cod_Cur = m.Cod_Cur
                        AND f.Num_Niv = m.Num_Niv AND f.Num_Tur = m.Num_Tur)) AS Num_Par
      INTO vMat
      FROM TbMatricula m
     WHERE m.Num_Per = pNumPerDebCre AND m.Cod_Alu = pCodAlu AND m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv
     ORDER BY (m.Flg_FF = 'A') DESC, m.Num_Tur DESC
     LIMIT 1;
    INSERT INTO TbServicosNFEmi (Cod_NF, Num_Ite, Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par,
                                 Vlr_Des, Qtd, Vlr_Tot, Vlr_Mul, Dat_Cri)
    VALUES (CodNF, 1, pNumPerDebCre, pCodAlu, pCodCur, pNumNiv, vMat.Num_Tur, vMat.Pla_Pgto, vMat.Num_Par, 0, 1,
            vValor, 0, LOCALTIMESTAMP(0));

    IF vRecebe THEN
        PERFORM FnGravaChequesRecebidos(pSglUni, pNumBCX, pCheques, pCodAlu, vNome);
    ELSIF jsonb_array_length(coalesce(pCheques, '[]')) > 0 THEN
        RAISE EXCEPTION 'Um crédito pago ao aluno não recebe cheques.';
    END IF;
    IF vValor > 0 AND NOT vRecebe THEN
        PERFORM FnExigeDinheiroParaPagar(pSglUni, pNumBCX, vValor);
    END IF;
    IF vValor > 0 THEN
        PERFORM FnLancaMovCaixa(pSglUni, pNumBCX, CASE WHEN vRecebe THEN vValor ELSE 0 END,
                                CASE WHEN vRecebe THEN 0 ELSE vValor END, vOpe.Num_Cnt, vOpe.Dsc_His, pCodAlu, vNome,
                                CodNF);
    END IF;
    IF vRecebe THEN
        PERFORM FnExigeTrocoEmDinheiro(pSglUni, pNumBCX, vAutAntes,
                                       (SELECT sum(round(C.Vlr_Chq::numeric, 2)) FROM FnLinhasCheque(pCheques) C));
    END IF;

    -- Under the branch's current period, whichever the workstation sends (it sends the one of its login).
    INSERT INTO TbValorAcuPago AS V (Num_Per, Cod_Alu, Cod_Usu, Vlr_Acu)
    VALUES ((SELECT P.Num_PerAtu FROM TbParametros P LIMIT 1), pCodAlu, vCodUsu,
            CASE WHEN vRecebe THEN vValor ELSE 0 END)
    ON CONFLICT (Num_Per, Cod_Alu) DO UPDATE
       SET Vlr_Acu = greatest(V.Vlr_Acu + CASE WHEN vRecebe THEN vValor ELSE -vValor END, 0), Cod_Usu = EXCLUDED.Cod_Usu;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpLiqSaldoDebCre(varchar, integer, integer, integer, varchar, integer, integer, varchar,
                                              varchar, numeric, jsonb) TO "Usuarios";
