-- The close of a cash bulletin and of the branch's consolidated cash, and the CCF's initial balance.

-- Takes the pre-dated cheques still to deposit out of a locked open bulletin (they wait, 'P'/'D', for the
-- pre-dated control) and books their total as one debit on the 'TC' debit account with its template, so that the
-- book's balance and the closing figures agree. Returns the total.
CREATE OR REPLACE FUNCTION dbo.FnLancaChqPre(pSglUni varchar, pNumBCX integer, OUT TotChqPre numeric)
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    o record;
BEGIN
    WITH P AS (UPDATE TbCheques C SET Flg_Sta = 'D'
                WHERE C.Sgl_Uni = pSglUni AND C.Num_BCX = pNumBCX AND C.Flg_Tip = 'P' AND C.Flg_Sta = 'A'
               RETURNING C.Vlr_Chq)
    SELECT coalesce(sum(P.Vlr_Chq), 0.00) INTO TotChqPre FROM P;
    IF TotChqPre > 0 THEN
        SELECT * INTO o FROM FnContaOperacao(pSglUni, 'TC', 'D');
        PERFORM FnLancaMovimento(pSglUni, pNumBCX, TotChqPre, 0, o.Num_Cnt, o.Dsc_His);
    END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnLancaChqPre(varchar, integer) FROM PUBLIC, "Usuarios";

-- The same on the caller's own open bulletin.
CREATE OR REPLACE FUNCTION dbo.SpLancaChqPre(pSglUni varchar, pNumBCX integer, OUT TotChqPre numeric)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM FnCaixaDoUsuario(pSglUni, pNumBCX);
    TotChqPre := FnLancaChqPre(pSglUni, pNumBCX);
END
$$;

-- The close of a locked open bulletin: re-checks the cash box's books, takes the pre-dated cheques out, and
-- stores the composition computed from the book as it stands now (a transfer posted from another bulletin a
-- moment ago included). Returns what it stored. Not callable by program users: the desk's close and the demo's
-- other cashiers go through it.
CREATE OR REPLACE FUNCTION dbo.FnFechaBCX(pSglUni varchar, pNumBCX integer,
                                          OUT Vlr_SldDin numeric, OUT Vlr_SldChqDep numeric,
                                          OUT Vlr_SldChqDev numeric, OUT Vlr_SldTot numeric, OUT TotChqPre numeric)
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM TbParametros P WHERE P.Sgl_Uni = pSglUni AND P.Flg_EtqCxa = 'S')
       AND (SELECT coalesce(sum(S.Qtd_Sld), 0) FROM TbSaldoBCX S WHERE S.Sgl_Uni = pSglUni AND S.Num_BCX = pNumBCX) > 0 THEN
        RAISE EXCEPTION 'Atenção ! Devolva livros do estoque da caixa';
    END IF;
    TotChqPre := FnLancaChqPre(pSglUni, pNumBCX);
    SELECT coalesce(B.Vlr_SldIni, 0.00)
           + (SELECT coalesce(sum(coalesce(M.Vlr_Cre, 0) - coalesce(M.Vlr_Deb, 0)), 0.00) FROM TbMovBcx M
               WHERE M.Sgl_Uni = pSglUni AND M.Num_BCX = pNumBCX)
      INTO Vlr_SldTot
      FROM TbBCX B WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCX;
    SELECT coalesce(sum(C.Vlr_Chq) FILTER (WHERE C.Flg_Tip <> 'D' AND C.Flg_Sta = 'A'), 0.00),
           coalesce(sum(C.Vlr_Chq) FILTER (WHERE C.Flg_Tip = 'D'), 0.00)
      INTO Vlr_SldChqDep, Vlr_SldChqDev
      FROM TbCheques C WHERE C.Sgl_Uni = pSglUni AND C.Num_BCX = pNumBCX;
    Vlr_SldDin := Vlr_SldTot - Vlr_SldChqDep - Vlr_SldChqDev;
    UPDATE TbBCX B SET Flg_Sta = 'F', Vlr_SldDin = FnFechaBCX.Vlr_SldDin, Vlr_SldChqDep = FnFechaBCX.Vlr_SldChqDep,
                       Vlr_SldChqDev = FnFechaBCX.Vlr_SldChqDev, Vlr_SldTot = FnFechaBCX.Vlr_SldTot
     WHERE B.Sgl_Uni = pSglUni AND B.Num_BCX = pNumBCX;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnFechaBCX(varchar, integer) FROM PUBLIC, "Usuarios";

-- The close of the caller's own open bulletin, locked until commit.
CREATE OR REPLACE FUNCTION dbo.SpFechaBCX(pSglUni varchar, pNumBCX integer,
                                          OUT Vlr_SldDin numeric, OUT Vlr_SldChqDep numeric,
                                          OUT Vlr_SldChqDev numeric, OUT Vlr_SldTot numeric, OUT TotChqPre numeric)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM FnCaixaDoUsuario(pSglUni, pNumBCX);
    SELECT * INTO Vlr_SldDin, Vlr_SldChqDep, Vlr_SldChqDev, Vlr_SldTot, TotChqPre FROM FnFechaBCX(pSglUni, pNumBCX);
END
$$;

-- The figures of a consolidated cash ('M'), and its close ('F'). The initial balance is the one a user set,
-- else the balance of the branch's latest closed CCF of an earlier day; debits and credits are the movements
-- of the CCF's bulletins. Documents are the emitted outgoing ones of the CCF's bulletins and those of no
-- bulletin emitted on the CCF's day (stock exits, equipment invoices), which count in the numbers and the
-- cancellations but in no amount: services are "Mensalidades e Taxas", book lines ('L', 'C') "Livros", other
-- products ('O') "Outros Produtos". The month's totals are the same over the branch's CCFs dated pDatIni to
-- pDatFim. Both modes require the right of the CCF screen; the close takes the CCF row (an opening of a bulletin
-- waits, or is refused after it) and checks again what the screen checked.
CREATE OR REPLACE FUNCTION dbo.SpGeraCCF(pSglUni varchar, pNumCCF integer, pDatIni timestamp, pDatFim timestamp, pTipFec varchar)
RETURNS TABLE (SldAnt numeric, TotDeb numeric, TotCre numeric, SldFim numeric,
               PriNFMens integer, UltNFMens integer, PriNFLiv integer, UltNFLiv integer, PriNFOut integer, UltNFOut integer,
               NFCanMens integer, NFCanLiv integer, NFCanOut integer,
               TotDiaMens numeric, TotDiaLiv numeric, TotDiaOut numeric,
               TotMesMens numeric, TotMesLiv numeric, TotMesOut numeric, DatFec timestamp)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCCF TbCCF;
BEGIN
    PERFORM FnUsuarioCaixa();
    PERFORM ExigeFilialPropria(pSglUni);
    IF pTipFec IS DISTINCT FROM 'M' AND pTipFec IS DISTINCT FROM 'F' THEN
        RAISE EXCEPTION 'Tipo de fechamento inválido.';
    END IF;
    IF pTipFec = 'F' THEN
        PERFORM ExigeDireito('MitGerCCF', 'Usuário sem permissão para fechar o CCF.');
        SELECT * INTO vCCF FROM TbCCF C WHERE C.Sgl_Uni = pSglUni AND C.Num_CCF = pNumCCF FOR UPDATE;
    ELSE
        PERFORM ExigeDireito('MitGerCCF', 'Usuário sem permissão para consultar o CCF.');
        SELECT * INTO vCCF FROM TbCCF C WHERE C.Sgl_Uni = pSglUni AND C.Num_CCF = pNumCCF;
    END IF;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'CCF % não encontrado.', pNumCCF;
    END IF;
    IF pTipFec = 'F' THEN
        IF vCCF.Flg_Sta = 'F' THEN
            RAISE EXCEPTION 'Atenção ! Este CCF já foi fechado.';
        END IF;
        IF EXISTS (SELECT 1 FROM TbCCF A WHERE A.Sgl_Uni = pSglUni AND A.Num_CCF < pNumCCF AND A.Flg_Sta = 'A') THEN
            RAISE EXCEPTION 'CCF não pode ser fechado pois há CCF anterior aberto.';
        END IF;
        IF EXISTS (SELECT 1 FROM TbBCX B WHERE B.Sgl_Uni = pSglUni AND B.Num_CCF = pNumCCF AND B.Flg_Sta = 'A') THEN
            RAISE EXCEPTION 'CCF não pode ser fechado pois há BCX aberto.';
        END IF;
    END IF;

    SELECT CASE WHEN vCCF.Cod_UsuIniSld IS NOT NULL THEN coalesce(vCCF.Vlr_SldAnt, 0.00)
                ELSE coalesce((SELECT A.Vlr_Sld FROM TbCCF A
                                WHERE A.Sgl_Uni = pSglUni AND A.Flg_Sta = 'F' AND A.Dat_CCF < vCCF.Dat_CCF
                                ORDER BY A.Dat_CCF DESC LIMIT 1), 0.00) END
      INTO SldAnt;
    SELECT coalesce(sum(M.Vlr_Deb), 0.00), coalesce(sum(M.Vlr_Cre), 0.00)
      INTO TotDeb, TotCre
      FROM TbBCX B JOIN TbMovBcx M ON M.Sgl_Uni = B.Sgl_Uni AND M.Num_BCX = B.Num_BCX
     WHERE B.Sgl_Uni = pSglUni AND B.Num_CCF = pNumCCF;
    SldFim := SldAnt + TotCre - TotDeb;

    -- The CCF and those of the month, each read by its key.
    WITH CCFs AS (SELECT X.Num_CCF, X.Dat_CCF::date AS Dia FROM TbCCF X WHERE X.Sgl_Uni = pSglUni AND X.Num_CCF = pNumCCF
                  UNION
                  SELECT X.Num_CCF, X.Dat_CCF::date FROM TbCCF X
                   WHERE X.Sgl_Uni = pSglUni AND X.Dat_CCF BETWEEN date_trunc('day', pDatIni) AND date_trunc('day', pDatFim)),
         Docs AS (SELECT K.Num_CCF, N.Cod_NF, N.Num_NF, N.Vlr_Ser, N.Cod_CFO, true AS DeVenda
                    FROM CCFs K
                    JOIN TbBCX B ON B.Sgl_Uni = pSglUni AND B.Num_CCF = K.Num_CCF
                    JOIN TbNFEmitida N ON N.Sgl_Uni = pSglUni AND N.Num_BCX = B.Num_BCX
                   WHERE N.Flg_Sit = 'E'
                  UNION ALL
                  SELECT K.Num_CCF, N.Cod_NF, N.Num_NF, N.Vlr_Ser, N.Cod_CFO, false
                    FROM CCFs K
                    JOIN TbNFEmitida N ON N.Sgl_Uni = pSglUni AND N.Num_BCX IS NULL AND N.Dat_Emi = K.Dia
                   WHERE N.Flg_Sit = 'E'),
         Saida AS (SELECT D.* FROM Docs D JOIN TbCFO F ON F.Cod_CFO = D.Cod_CFO WHERE F.Flg_EntSai = 'S'),
         Grupos AS (SELECT S.Num_CCF, S.Num_NF, S.DeVenda, G.Grupo, G.Valor
                      FROM Saida S
                     CROSS JOIN LATERAL (
                           SELECT 'M' AS Grupo, S.Vlr_Ser AS Valor WHERE S.Vlr_Ser > 0
                           UNION ALL
                           SELECT CASE WHEN P.Flg_TipPrd = 'O' THEN 'O' ELSE 'L' END, sum(I.Vlr_Tot)
                             FROM TbProdutosNFEmi I JOIN TbProdutos P ON P.Cod_Prd = I.Cod_Prd
                            WHERE I.Cod_NF = S.Cod_NF AND P.Flg_TipPrd IN ('L', 'C', 'O')
                            GROUP BY 1) G),
         Dia AS (SELECT G.Grupo, min(G.Num_NF) AS Pri, max(G.Num_NF) AS Ult,
                        coalesce(sum(G.Valor) FILTER (WHERE G.DeVenda), 0.00) AS Total
                   FROM Grupos G WHERE G.Num_CCF = pNumCCF GROUP BY G.Grupo),
         Mes AS (SELECT G.Grupo, coalesce(sum(G.Valor) FILTER (WHERE G.DeVenda), 0.00) AS Total
                   FROM Grupos G JOIN CCFs K ON K.Num_CCF = G.Num_CCF
                  WHERE K.Dia BETWEEN pDatIni::date AND pDatFim::date
                  GROUP BY G.Grupo),
         Can AS (SELECT G.Grupo, count(*) AS Qtd
                   FROM TbNFCanceladas X
                   JOIN TbNFEmitida N ON N.Cod_NF = X.Cod_NF
                  CROSS JOIN LATERAL (
                        SELECT 'M' AS Grupo WHERE N.Vlr_Ser > 0
                        UNION
                        SELECT CASE WHEN P.Flg_TipPrd = 'O' THEN 'O' ELSE 'L' END
                          FROM TbProdutosNFEmi I JOIN TbProdutos P ON P.Cod_Prd = I.Cod_Prd
                         WHERE I.Cod_NF = N.Cod_NF AND P.Flg_TipPrd IN ('L', 'C', 'O')) G
                  WHERE X.Sgl_Uni = pSglUni AND X.Num_CCF = pNumCCF
                  GROUP BY G.Grupo)
    SELECT (SELECT D.Pri FROM Dia D WHERE D.Grupo = 'M'), (SELECT D.Ult FROM Dia D WHERE D.Grupo = 'M'),
           (SELECT D.Pri FROM Dia D WHERE D.Grupo = 'L'), (SELECT D.Ult FROM Dia D WHERE D.Grupo = 'L'),
           (SELECT D.Pri FROM Dia D WHERE D.Grupo = 'O'), (SELECT D.Ult FROM Dia D WHERE D.Grupo = 'O'),
           coalesce((SELECT X.Qtd FROM Can X WHERE X.Grupo = 'M'), 0),
           coalesce((SELECT X.Qtd FROM Can X WHERE X.Grupo = 'L'), 0),
           coalesce((SELECT X.Qtd FROM Can X WHERE X.Grupo = 'O'), 0),
           coalesce((SELECT D.Total FROM Dia D WHERE D.Grupo = 'M'), 0.00),
           coalesce((SELECT D.Total FROM Dia D WHERE D.Grupo = 'L'), 0.00),
           coalesce((SELECT D.Total FROM Dia D WHERE D.Grupo = 'O'), 0.00),
           coalesce((SELECT X.Total FROM Mes X WHERE X.Grupo = 'M'), 0.00),
           coalesce((SELECT X.Total FROM Mes X WHERE X.Grupo = 'L'), 0.00),
           coalesce((SELECT X.Total FROM Mes X WHERE X.Grupo = 'O'), 0.00)
      INTO PriNFMens, UltNFMens, PriNFLiv, UltNFLiv, PriNFOut, UltNFOut, NFCanMens, NFCanLiv, NFCanOut,
           TotDiaMens, TotDiaLiv, TotDiaOut, TotMesMens, TotMesLiv, TotMesOut;

    DatFec := vCCF.Dat_Fec;
    IF pTipFec = 'F' THEN
        DatFec := LOCALTIMESTAMP(0);
        UPDATE TbCCF C
           SET Flg_Sta = 'F', Dat_Fec = DatFec, Vlr_Sld = SldFim, Vlr_SldAnt = SldAnt,
               (Vlr_Din, Vlr_Chq, Vlr_ChqDev) =
                   (SELECT coalesce(sum(B.Vlr_SldDin), 0), coalesce(sum(B.Vlr_SldChqDep), 0),
                           coalesce(sum(B.Vlr_SldChqDev), 0)
                      FROM TbBCX B WHERE B.Sgl_Uni = pSglUni AND B.Num_CCF = pNumCCF)
         WHERE C.Sgl_Uni = pSglUni AND C.Num_CCF = pNumCCF;
    END IF;
    RETURN NEXT;
END
$$;

-- A user holding the right sets the initial balance of an open CCF of the own branch; the user and the
-- server's clock are stamped.
CREATE OR REPLACE FUNCTION dbo.SpIniSldCCF(pSglUni varchar, pNumCCF integer, pVlrSldAnt numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := FnUsuarioCaixa();
BEGIN
    PERFORM ExigeDireito('BtnIniSldCCF', 'Usuário sem permissão para alterar o saldo inicial do CCF.');
    PERFORM ExigeFilialPropria(pSglUni);
    PERFORM 1 FROM TbCCF C WHERE C.Sgl_Uni = pSglUni AND C.Num_CCF = pNumCCF AND C.Flg_Sta = 'A' FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'CCF fechado, saldo não pode ser inicializado.';
    END IF;
    IF pVlrSldAnt IS NULL OR pVlrSldAnt = 'NaN' OR pVlrSldAnt < 0 OR pVlrSldAnt >= 1e10 THEN
        RAISE EXCEPTION 'Saldo inicial inválido !';
    END IF;
    UPDATE TbCCF C SET Vlr_SldAnt = round(pVlrSldAnt, 2), Cod_UsuIniSld = vCodUsu, Dat_IniSld = LOCALTIMESTAMP(0)
     WHERE C.Sgl_Uni = pSglUni AND C.Num_CCF = pNumCCF;
END
$$;
