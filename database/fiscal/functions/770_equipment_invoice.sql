-- The stand-alone equipment invoice: its products (type "A") and the invoice, built by a header pass and one
-- pass per item in the dialog's transaction, each by a holder of the dialog's right on the own branch. The
-- server computes every total from the lines.

-- Registers or updates a stand-alone product; a new one (no code, or "<Novo>") takes its code from the
-- counter "COD_PRDAVU". Returns the product's code.
DROP FUNCTION IF EXISTS dbo.SpUpdPrdAvulso(varchar, varchar, numeric, varchar, varchar);
CREATE FUNCTION dbo.SpUpdPrdAvulso(pCodPrd varchar, pDscNF varchar, pPrcVis numeric, pCodOri varchar,
                                   pCodSitTrb varchar, OUT Produto varchar)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCod varchar := NULLIF(NULLIF(btrim(pCodPrd), ''), '<Novo>');
    vOri varchar := NULLIF(btrim(pCodOri), '');
    vSit varchar := NULLIF(btrim(pCodSitTrb), '');
BEGIN
    PERFORM ExigeDireito('MitEmiNFEqp', 'Usuário sem permissão para emitir nota fiscal de equipamentos.');
    PERFORM ExigeValoresFinitos('Preço inválido.', pPrcVis);
    IF pPrcVis IS NULL OR pPrcVis < 0 THEN
        RAISE EXCEPTION 'Preço inválido.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF (vOri IS NOT NULL AND vOri !~ '^[0-2]$') OR (vSit IS NOT NULL AND vSit !~ '^[0-9]$') THEN
        RAISE EXCEPTION 'Origem ou tributação pelo ICMS inválida.';
    END IF;
    IF vCod IS NULL THEN
        LOOP
            vCod := 'EQP' || lpad(FnProximaSequencia('COD_PRDAVU')::text, 6, '0');
            EXIT WHEN NOT EXISTS (SELECT 1 FROM TbProdutos P WHERE P.Cod_Prd = vCod);
        END LOOP;
        INSERT INTO TbProdutos (Cod_Prd, Dsc_NF, Prc_Vis, Flg_TipPrd, Cod_Ori, Cod_SitTrb, Flg_Sit)
        VALUES (vCod, left(upper(btrim(coalesce(pDscNF, ''))), 40), round(pPrcVis, 2), 'A', vOri, vSit, 'A');
    ELSE
        UPDATE TbProdutos P SET Dsc_NF = left(upper(btrim(coalesce(pDscNF, ''))), 40), Prc_Vis = round(pPrcVis, 2),
                                Cod_Ori = vOri, Cod_SitTrb = vSit
         WHERE P.Cod_Prd = vCod AND P.Flg_TipPrd = 'A';
        IF NOT FOUND THEN
            RAISE EXCEPTION 'O produto % não é um equipamento avulso.', vCod;
        END IF;
    END IF;
    Produto := vCod;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpUpdPrdAvulso(varchar, varchar, numeric, varchar, varchar) TO "Usuarios";

-- One pass of the equipment invoice. The header pass (pCodNFEnt null) creates the invoice without a bulletin,
-- only in a branch that issues invoices and with a registered CFOP, with the transport data and the freight,
-- insurance, other and IPI values; an item pass adds the stand-alone product pCodPrd at its registered price
-- with the ICMS rate pAlqICMS to such an invoice not yet emitted. The totals sent are not taken: products,
-- ICMS (rounded once, on the sum) and its base come from the lines, and the invoice total is products +
-- freight + insurance + other + IPI. Returns the invoice's code.
DROP FUNCTION IF EXISTS dbo.SpNFAvulsa(varchar, integer, varchar, integer, varchar, varchar, numeric, numeric, numeric,
                                      numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, varchar,
                                      varchar, varchar, numeric, numeric, numeric, varchar, varchar, varchar, varchar,
                                      varchar, varchar, varchar, varchar, varchar);
CREATE FUNCTION dbo.SpNFAvulsa(pSglUni varchar, pCodNFEnt integer, pCodPrd varchar, pQtd integer, pCodCFO varchar,
                               pDscCFO varchar, pVlrBasICMS numeric, pVlrICMS numeric, pVlrBasICMSSbs numeric,
                               pVlrICMSSbs numeric, pVlrPrd numeric, pVlrFrt numeric, pVlrSeg numeric, pVlrOut numeric,
                               pVlrIPI numeric, pVlrTot numeric, pQtdVol numeric, pEsp varchar, pMar varchar,
                               pNum varchar, pPesBru numeric, pPesLiq numeric, pAlqICMS numeric, pNomTrp varchar,
                               pFretePorConta varchar, pPlaca varchar, pUFVeiculo varchar, pCPFCGC varchar,
                               pEndereco varchar, pUF varchar, pMunicipio varchar, pInscEstadual varchar,
                               OUT CodNFSai integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vDoc TbNFEmitida;
    vPrc numeric(12,2);
BEGIN
    PERFORM ExigeDireito('MitEmiNFEqp', 'Usuário sem permissão para emitir nota fiscal de equipamentos.');
    PERFORM ExigeValoresFinitos('Valor inválido na nota fiscal.', pVlrBasICMS, pVlrICMS, pVlrBasICMSSbs, pVlrICMSSbs,
                                pVlrPrd, pVlrFrt, pVlrSeg, pVlrOut, pVlrIPI, pVlrTot, pQtdVol, pPesBru, pPesLiq,
                                pAlqICMS);
    PERFORM ExigeCabeNaColuna('Valor inválido na nota fiscal.', 'dbo.TbNFEmitida', 'Qtd', pQtdVol, pPesBru, pPesLiq);
    PERFORM ExigeCabeNaColuna('Valor inválido na nota fiscal.', 'dbo.TbProdutosNFEmi', 'Per_ICMS', pAlqICMS);
    IF least(pVlrBasICMSSbs, pVlrICMSSbs, pVlrFrt, pVlrSeg, pVlrOut, pVlrIPI) < 0 THEN
        RAISE EXCEPTION 'Os valores da nota fiscal não podem ser negativos.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF btrim(pSglUni) IS DISTINCT FROM FnFilialPropria() THEN
        RAISE EXCEPTION 'A nota fiscal só pode ser emitida pela própria filial.' USING ERRCODE = 'insufficient_privilege';
    END IF;

    IF pCodNFEnt IS NULL THEN
        IF (SELECT P.Flg_ImpNF FROM TbParametros P LIMIT 1) IS DISTINCT FROM 'S' THEN
            RAISE EXCEPTION 'Esta filial não emite notas fiscais.';
        END IF;
        IF NOT EXISTS (SELECT 1 FROM TbCFO C WHERE C.Cod_CFO = btrim(pCodCFO)) THEN
            RAISE EXCEPTION 'Falta selecionar C.F.O.P.';
        END IF;
        INSERT INTO TbNFEmitida (Sgl_Uni, Cod_CFO, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Org_Doc, Vlr_Prd, Vlr_Ser,
                                 Vlr_Tot, Vlr_BasICMS, Vlr_ICMS, Vlr_BasICMSSbs, Vlr_ICMSSbs, Vlr_Frt, Vlr_Seg, Vlr_Out,
                                 Vlr_IPI, Qtd, Esp, Mar, Num, Pes_Bru, Pes_Liq, Nom_Trp, Frete, Placa, Uf_Placa,
                                 Cgc_Cpf, End_Trp, Uf_Trp, Mun_Trp, Insc_Est)
        VALUES (FnFilialPropria(), btrim(pCodCFO), current_date, LOCALTIMESTAMP(0), 'N', 'S', 'NFAvulsa', 0, 0, 0, 0,
                0, coalesce(pVlrBasICMSSbs, 0), coalesce(pVlrICMSSbs, 0), coalesce(pVlrFrt, 0), coalesce(pVlrSeg, 0),
                coalesce(pVlrOut, 0), coalesce(pVlrIPI, 0), pQtdVol, pEsp, pMar, pNum, pPesBru, pPesLiq, pNomTrp,
                left(btrim(pFretePorConta), 1), upper(pPlaca), NULLIF(btrim(pUFVeiculo), ''), pCPFCGC, pEndereco,
                NULLIF(btrim(pUF), ''), pMunicipio, pInscEstadual)
        RETURNING * INTO vDoc;
    ELSE
        vDoc := FnTravaDocSemBcx(pCodNFEnt, 'NFAvulsa',
                                 'O documento %s não é uma nota fiscal de equipamentos desta filial.');
        SELECT P.Prc_Vis INTO vPrc FROM TbProdutos P WHERE P.Cod_Prd = pCodPrd AND P.Flg_TipPrd = 'A';
        IF NOT FOUND THEN
            RAISE EXCEPTION 'O produto % não é um equipamento avulso.', pCodPrd;
        END IF;
        IF pQtd IS NULL OR pQtd < 1 THEN
            RAISE EXCEPTION 'Digite a quantidade do produto.';
        END IF;
        PERFORM ExigeCabeNaColuna('Quantidade inválida na nota fiscal.', 'dbo.TbProdutosNFEmi', 'Qtd_Prd', pQtd);
        PERFORM ExigeCabeNaColuna('Quantidade inválida na nota fiscal.', 'dbo.TbProdutosNFEmi', 'Vlr_Tot', pQtd * vPrc);
        IF pAlqICMS IS NULL OR pAlqICMS < 0 OR pAlqICMS > 100 THEN
            RAISE EXCEPTION 'Alíquota de ICMS não pode ser superior a 100%%.';
        END IF;
        IF EXISTS (SELECT 1 FROM TbProdutosNFEmi I WHERE I.Cod_NF = vDoc.Cod_NF AND I.Cod_Prd = pCodPrd) THEN
            RAISE EXCEPTION 'O produto % já está na nota fiscal.', pCodPrd;
        END IF;
        INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot, Per_ICMS)
        VALUES (vDoc.Cod_NF, vDoc.Sgl_Uni, pCodPrd, pQtd, vPrc, round(pQtd * vPrc, 2), pAlqICMS);
    END IF;

    UPDATE TbNFEmitida N
       SET Vlr_Prd = T.Prd, Vlr_ICMS = T.ICMS, Vlr_BasICMS = CASE WHEN T.ICMS <> 0 THEN T.Prd ELSE 0 END,
           Vlr_Tot = T.Prd + N.Vlr_Frt + N.Vlr_Seg + N.Vlr_Out + N.Vlr_IPI
      FROM (SELECT coalesce(sum(I.Vlr_Tot), 0) AS Prd,
                   coalesce(round(sum(I.Qtd_Prd * I.Prc_Prd * I.Per_ICMS / 100), 2), 0) AS ICMS
              FROM TbProdutosNFEmi I WHERE I.Cod_NF = vDoc.Cod_NF) T
     WHERE N.Cod_NF = vDoc.Cod_NF;
    CodNFSai := vDoc.Cod_NF;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpNFAvulsa(varchar, integer, varchar, integer, varchar, varchar, numeric, numeric, numeric,
                                        numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, varchar,
                                        varchar, varchar, numeric, numeric, numeric, varchar, varchar, varchar, varchar,
                                        varchar, varchar, varchar, varchar, varchar) TO "Usuarios";
