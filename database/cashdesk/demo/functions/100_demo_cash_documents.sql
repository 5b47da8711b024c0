-- The demo's fees and products sold at the desk, and its documents emitted, as the cash desk writes them on the
-- day they happened: the receipt's documents and items, their movements numbered on the bulletin's counter by the
-- settlement writer, and what the emission of a receipt or a coupon leaves.

-- The fees of pTaxas (rows {"Cod_Alu"} for a student or {"Nom_Alu"} for another person, with "Cod_Tax" and "Qtd")
-- received at their register's price on bulletin pNumBCX at pAgora for its owner: per person a document with an
-- item per fee, a student's fees paid on his register, and the document's movement. The documents, in the rows'
-- order.
CREATE OR REPLACE FUNCTION dbo.FnDemoRecebeTaxas(pSglUni varchar, pNumBCX integer, pAgora timestamp, pTaxas jsonb)
RETURNS integer[]
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := (SELECT X.Cod_Usu FROM TbBCX X WHERE X.Sgl_Uni = pSglUni AND X.Num_BCX = pNumBCX);
    vMovs dbo.TpMovimentoCaixa[];
    vDocs integer[];
BEGIN
    CREATE TEMP TABLE DemoTaxas ON COMMIT DROP AS
    SELECT T.Ordinality AS Ord, T."Cod_Alu" AS Cod_Alu, coalesce(A.Nom_Alu, T."Nom_Alu") AS Nome,
           CASE WHEN T."Cod_Alu" IS NULL THEN 'O' ELSE 'M' END AS Tip_Alu, T."Cod_Tax" AS Cod_Tax, T."Qtd" AS Qtd,
           T."Qtd" * X.Vlr_Tax AS Total, A.End_Res, A.Bai_Res, A.Cid_Res, A.CEP_Res, A.UF_Res
      FROM ROWS FROM (jsonb_to_recordset(pTaxas) AS ("Cod_Alu" integer, "Nom_Alu" varchar, "Cod_Tax" integer,
                                                     "Qtd" integer)) WITH ORDINALITY AS T
      JOIN TbTaxas X ON X.Cod_Tax = T."Cod_Tax"
      LEFT JOIN TbAlunos A ON A.Cod_Alu = T."Cod_Alu";
    CREATE TEMP TABLE DemoDocs ON COMMIT DROP AS
    SELECT nextval(pg_get_serial_sequence('dbo.tbnfemitida', 'cod_nf'))::integer AS Cod_NF, P.*
      FROM (SELECT min(T.Ord) AS Ord, T.Cod_Alu, T.Nome, T.Tip_Alu, sum(T.Total) AS Total, min(T.End_Res) AS End_Res,
                   min(T.Bai_Res) AS Bai_Res, min(T.Cid_Res) AS Cid_Res, min(T.CEP_Res) AS CEP_Res,
                   min(T.UF_Res) AS UF_Res
              FROM DemoTaxas T GROUP BY T.Cod_Alu, T.Nome, T.Tip_Alu ORDER BY 1 OFFSET 0) P;
    INSERT INTO TbNFEmitida (Cod_NF, Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, End_Dst, Bai_Dst, Cid_Dst, CEP_Dst,
                             UF_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Vlr_Prd, Vlr_Ser, Vlr_Tot)
    SELECT D.Cod_NF, pSglUni, pNumBCX, O.Cod_CFO, D.Cod_Alu, left(D.Nome, 50), D.End_Res, D.Bai_Res, D.Cid_Res,
           D.CEP_Res, D.UF_Res, pAgora::date, pAgora, 'N', 'S', 0, D.Total, D.Total
      FROM DemoDocs D CROSS JOIN FnContasOperacoes(pSglUni, ARRAY['RT']::varchar[], ARRAY[false]) O
     ORDER BY D.Cod_NF;
    INSERT INTO TbServicosNFEmi (Cod_NF, Num_Ite, Cod_Alu, Cod_Tax, Qtd, Vlr_Tot, Dat_Cri)
    SELECT D.Cod_NF, row_number() OVER (PARTITION BY D.Cod_NF ORDER BY T.Ord), T.Cod_Alu, T.Cod_Tax, T.Qtd, T.Total,
           pAgora
      FROM DemoTaxas T
      JOIN DemoDocs D ON D.Cod_Alu IS NOT DISTINCT FROM T.Cod_Alu AND D.Nome = T.Nome;
    INSERT INTO TbTaxasPagas (Cod_Alu, Cod_Tax, Dat_Pgt, Qtd, Cod_Usu)
    SELECT T.Cod_Alu, T.Cod_Tax, pAgora, T.Qtd, vCodUsu FROM DemoTaxas T WHERE T.Tip_Alu = 'M';
    SELECT array_agg(ROW(D.Total, 0, O.Num_Cnt, O.Dsc_His, D.Cod_Alu, D.Nome, D.Tip_Alu, D.Cod_NF,
                         'S')::dbo.TpMovimentoCaixa ORDER BY D.Cod_NF),
           array_agg(D.Cod_NF ORDER BY D.Cod_NF)
      INTO vMovs, vDocs
      FROM DemoDocs D CROSS JOIN FnContasOperacoes(pSglUni, ARRAY['RT']::varchar[], ARRAY[false]) O;
    PERFORM FnGravaLiquidacao(pSglUni, pNumBCX, vCodUsu, pAgora, NULL, NULL, vMovs);
    DROP TABLE DemoTaxas, DemoDocs;
    RETURN vDocs;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDemoRecebeTaxas(varchar, integer, timestamp, jsonb) FROM PUBLIC, "Usuarios";

-- The products of pProdutos (rows {"Nom_Alu"} of a buyer who is not a student, "Cod_Prd" and "Qtd") sold for cash
-- at their price on bulletin pNumBCX at pAgora: per buyer and operation ("RL" books, "RP" other products) a
-- document with its lines (other products with the state's ICMS) and its movement. The documents, in the rows'
-- order. The stock the sale took is the stock's own demo, which starts later.
CREATE OR REPLACE FUNCTION dbo.FnDemoVendeProdutos(pSglUni varchar, pNumBCX integer, pAgora timestamp, pProdutos jsonb)
RETURNS integer[]
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodUsu integer := (SELECT X.Cod_Usu FROM TbBCX X WHERE X.Sgl_Uni = pSglUni AND X.Num_BCX = pNumBCX);
    vAliquota numeric := coalesce((SELECT F.Alq_ICMSCtb FROM TbUnidades U JOIN TbUF F ON F.Cod_UF = U.UF
                                    WHERE U.Sgl_Uni = pSglUni LIMIT 1), 0);
    vMovs dbo.TpMovimentoCaixa[];
    vDocs integer[];
BEGIN
    CREATE TEMP TABLE DemoLinhas ON COMMIT DROP AS
    SELECT L.Ordinality AS Ord, L."Nom_Alu" AS Nome, L."Cod_Prd" AS Cod_Prd, L."Qtd" AS Qtd, round(P.Prc_Vis, 2) AS Unitario,
           L."Qtd" * round(P.Prc_Vis, 2) AS Total,
           CASE WHEN P.Flg_TipPrd = 'O' THEN 'RP' ELSE 'RL' END AS Tip_Ope,
           CASE WHEN P.Flg_TipPrd IN ('L', 'E', 'C') THEN 0 ELSE vAliquota END AS Aliquota
      FROM ROWS FROM (jsonb_to_recordset(pProdutos) AS ("Nom_Alu" varchar, "Cod_Prd" varchar, "Qtd" integer))
           WITH ORDINALITY AS L
      JOIN TbProdutos P ON P.Cod_Prd = L."Cod_Prd";
    CREATE TEMP TABLE DemoDocs ON COMMIT DROP AS
    SELECT nextval(pg_get_serial_sequence('dbo.tbnfemitida', 'cod_nf'))::integer AS Cod_NF, G.*
      FROM (SELECT min(L.Ord) AS Ord, L.Nome, L.Tip_Ope, sum(L.Total) AS Total,
                   sum(L.Total) FILTER (WHERE L.Aliquota > 0) AS Base, round(sum(L.Total * L.Aliquota / 100), 2) AS ICMS
              FROM DemoLinhas L GROUP BY L.Nome, L.Tip_Ope ORDER BY 1 OFFSET 0) G;
    INSERT INTO TbNFEmitida (Cod_NF, Sgl_Uni, Num_BCX, Cod_CFO, Nom_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Vlr_Prd,
                             Vlr_Ser, Vlr_Tot, Vlr_BasICMS, Vlr_ICMS)
    SELECT D.Cod_NF, pSglUni, pNumBCX, O.Cod_CFO, left(D.Nome, 50), pAgora::date, pAgora, 'N', 'S', D.Total, 0, D.Total,
           coalesce(D.Base, 0), D.ICMS
      FROM DemoDocs D CROSS JOIN LATERAL FnContasOperacoes(pSglUni, ARRAY[D.Tip_Ope], ARRAY[false]) O
     ORDER BY D.Cod_NF;
    INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot, Per_ICMS)
    SELECT D.Cod_NF, pSglUni, L.Cod_Prd, L.Qtd, L.Unitario, L.Total, L.Aliquota
      FROM DemoLinhas L JOIN DemoDocs D ON D.Nome = L.Nome AND D.Tip_Ope = L.Tip_Ope;
    SELECT array_agg(ROW(D.Total, 0, O.Num_Cnt, O.Dsc_His, NULL, D.Nome, 'O', D.Cod_NF, 'S')::dbo.TpMovimentoCaixa
                     ORDER BY D.Cod_NF),
           array_agg(D.Cod_NF ORDER BY D.Cod_NF)
      INTO vMovs, vDocs
      FROM DemoDocs D CROSS JOIN LATERAL FnContasOperacoes(pSglUni, ARRAY[D.Tip_Ope], ARRAY[false]) O;
    PERFORM FnGravaLiquidacao(pSglUni, pNumBCX, vCodUsu, pAgora, NULL, NULL, vMovs);
    DROP TABLE DemoLinhas, DemoDocs;
    RETURN vDocs;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDemoVendeProdutos(varchar, integer, timestamp, jsonb) FROM PUBLIC, "Usuarios";

-- The documents of pDocs printed as receipts when they were made, in that order, as the receipt's numbering leaves
-- them: each numbered from the branch's receipt counter, its number completing its movements' histories.
CREATE OR REPLACE FUNCTION dbo.FnDemoEmiteRecibos(pDocs integer[])
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCodNF integer;
    vNum integer;
BEGIN
    FOREACH vCodNF IN ARRAY pDocs LOOP
        vNum := FnProximaSequencia('NUM_REC');
        UPDATE TbNFEmitida N SET Num_NF = vNum, Flg_Sit = 'GR' WHERE N.Cod_NF = vCodNF;
        UPDATE TbMovBcx M SET Dsc_His = FnHistoricoNumerado(M.Dsc_His, 'RC', vNum)
         WHERE M.Cod_NF = vCodNF AND (M.Dsc_His LIKE '%<REC>%' OR M.Dsc_His LIKE '%<NF>%');
    END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDemoEmiteRecibos(integer[]) FROM PUBLIC, "Usuarios";

-- Document pCodNF emitted as the fiscal coupon pCodCupom (printer mode pFlgECF) at pAgora, as the coupon's record
-- leaves it: the code on the document, its items and its movements, whose history names the coupon.
CREATE OR REPLACE FUNCTION dbo.FnDemoEmiteCupom(pCodNF integer, pCodCupom varchar, pFlgECF varchar, pAgora timestamp)
RETURNS void
LANGUAGE sql
SET search_path = dbo, public, pg_temp
AS $$
    UPDATE TbNFEmitida N
       SET Flg_ECF = pFlgECF, Cod_CpmFis = pCodCupom, Flg_Sit = 'E', Flg_Rec = 'N', Dat_Sai = pAgora,
           Flg_NFCCFFec = CASE WHEN (FnCCFDoDocumento(N)).Flg_Sta = 'F' THEN 'S' ELSE 'N' END
     WHERE N.Cod_NF = pCodNF;
    UPDATE TbServicosNFEmi S SET Cod_CpmFis = pCodCupom WHERE S.Cod_NF = pCodNF;
    UPDATE TbProdutosNFEmi P SET Cod_CpmFis = pCodCupom WHERE P.Cod_NF = pCodNF;
    UPDATE TbMovBcx M
       SET Dsc_His = FnTrocaPrimeiro(M.Dsc_His, 'NF No. <NF>', FnHistoricoCupom(pCodCupom)), Cod_CpmFis = pCodCupom,
           Flg_Rec = 'N'
     WHERE M.Cod_NF = pCodNF;
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDemoEmiteCupom(integer, varchar, varchar, timestamp) FROM PUBLIC, "Usuarios";

-- The coupon of document pCodNF, its printer's last, cancelled for pDscJtf as the cancellation leaves it: the
-- document back among those to emit, the cancellation recorded with its CCF, the movements' history restored.
CREATE OR REPLACE FUNCTION dbo.FnDemoCancelaCupom(pCodNF integer, pDscJtf varchar)
RETURNS void
LANGUAGE sql
SET search_path = dbo, public, pg_temp
AS $$
    UPDATE TbUltimoCupomECF U SET Flg_Can = 'S'
      FROM TbNFEmitida N
     WHERE N.Cod_NF = pCodNF AND U.Sgl_Uni = N.Sgl_Uni AND U.Cod_NF = N.Cod_NF;
    INSERT INTO TbNFCanceladas (Sgl_Uni, Cod_NF, Num_NF, Cod_CpmFis, Num_CCF, Dsc_Jtf, Flg_NFCCFFec)
    SELECT N.Sgl_Uni, N.Cod_NF, regexp_replace(left(N.Cod_CpmFis, 9), '[^0-9]', '', 'g')::integer, N.Cod_CpmFis,
           (FnCCFDoDocumento(N)).Num_CCF, pDscJtf, CASE WHEN (FnCCFDoDocumento(N)).Flg_Sta = 'F' THEN 'S' ELSE 'N' END
      FROM TbNFEmitida N WHERE N.Cod_NF = pCodNF;
    UPDATE TbMovBcx M
       SET Dsc_His = FnTrocaPrimeiro(M.Dsc_His, FnHistoricoCupom(N.Cod_CpmFis), 'NF No. <NF>'), Cod_CpmFis = NULL,
           Flg_Rec = 'S'
      FROM TbNFEmitida N
     WHERE N.Cod_NF = pCodNF AND M.Sgl_Uni = N.Sgl_Uni AND M.Num_BCX = N.Num_BCX AND M.Cod_NF = N.Cod_NF;
    UPDATE TbServicosNFEmi S SET Cod_CpmFis = NULL WHERE S.Cod_NF = pCodNF;
    UPDATE TbProdutosNFEmi P SET Cod_CpmFis = NULL WHERE P.Cod_NF = pCodNF;
    UPDATE TbNFEmitida N SET Flg_Rec = 'S', Dat_Sai = NULL, Flg_Sit = 'N', Cod_CpmFis = NULL, Flg_ECF = NULL
     WHERE N.Cod_NF = pCodNF;
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDemoCancelaCupom(integer, varchar) FROM PUBLIC, "Usuarios";
