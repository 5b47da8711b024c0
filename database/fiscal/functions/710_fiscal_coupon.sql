-- A fiscal coupon recorded after the printer closed it: the document is locked and refused when already
-- emitted (a second workstation that printed the same document meanwhile gets the refusal, and its coupon is
-- cancelled by the program), the code must have the printer's shape "nnnn.nnnn/nnn" (COO, coupon number,
-- printer). The coupon's code goes onto the document, its items and its cash movements, whose first
-- "NF No. <NF>" names the coupon instead.

-- The consolidated cash of a document: its bulletin's, or for a document without a bulletin (stock exits,
-- equipment invoices) the branch's CCF of its emission date.
CREATE OR REPLACE FUNCTION dbo.FnCCFDoDocumento(pDoc dbo.TbNFEmitida, OUT Num_CCF integer, OUT Flg_Sta char)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT C.Num_CCF, C.Flg_Sta
      FROM TbCCF C
     WHERE C.Sgl_Uni = pDoc.Sgl_Uni
       AND (C.Num_CCF = (SELECT B.Num_CCF FROM TbBCX B WHERE B.Sgl_Uni = pDoc.Sgl_Uni AND B.Num_BCX = pDoc.Num_BCX)
            OR (pDoc.Num_BCX IS NULL AND C.Dat_CCF::date = pDoc.Dat_Emi))
     ORDER BY C.Num_CCF DESC
     LIMIT 1
$$;

-- The history text of a coupon in a cash movement.
CREATE OR REPLACE FUNCTION dbo.FnHistoricoCupom(pCodCupom varchar)
RETURNS varchar
LANGUAGE sql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT 'CUPOM FISCAL No.' || substr(pCodCupom, 6, 8) || ' COO: ' || substr(pCodCupom, 1, 4)
$$;

-- The first occurrence of a text in a history replaced by another; the history unchanged without it.
CREATE OR REPLACE FUNCTION dbo.FnTrocaPrimeiro(pHistorico varchar, pDe varchar, pPara varchar)
RETURNS varchar
LANGUAGE sql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT CASE WHEN strpos(pHistorico, pDe) > 0
                THEN overlay(pHistorico PLACING pPara FROM strpos(pHistorico, pDe) FOR length(pDe))
                ELSE pHistorico END
$$;

DROP FUNCTION IF EXISTS dbo.SpGeraCupomFiscal(integer, varchar, varchar, varchar, varchar, varchar, varchar, varchar);
CREATE FUNCTION dbo.SpGeraCupomFiscal(pCodNF integer, pNomDst varchar, pNumCPFDst varchar, pFlgEntSai varchar,
                                      pFlgNFRec varchar, pRB varchar, pFlgECF varchar, pCodCupom varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vDoc TbNFEmitida;
    vCCF record;
BEGIN
    PERFORM FnUsuarioCaixa();
    vDoc := FnTravaNFAEmitir(pCodNF);
    IF pCodCupom IS NULL OR pCodCupom !~ '^[0-9]{4}\.[0-9]{4}/[0-9]{3}$' THEN
        RAISE EXCEPTION 'Código de cupom fiscal inválido: %.', coalesce(pCodCupom, '(nenhum)');
    END IF;
    IF pFlgECF IS NULL OR btrim(pFlgECF) NOT IN ('S', 'P', 'PS', 'SP') THEN
        RAISE EXCEPTION 'Modo do emissor de cupom fiscal inválido: %.', coalesce(pFlgECF, '(nenhum)');
    END IF;
    vCCF := FnCCFDoDocumento(vDoc);
    UPDATE TbNFEmitida N
       SET Nom_Dst = pNomDst, Num_CPFCGCDst = pNumCPFDst, Flg_ECF = btrim(pFlgECF), Cod_CpmFis = pCodCupom,
           Flg_Sit = 'E', Flg_Rec = 'N', Dat_Sai = localtimestamp(0),
           Flg_NFCCFFec = CASE WHEN vCCF.Flg_Sta = 'F' THEN 'S' ELSE 'N' END
     WHERE N.Cod_NF = pCodNF;
    UPDATE TbServicosNFEmi S SET Cod_CpmFis = pCodCupom WHERE S.Cod_NF = pCodNF;
    UPDATE TbProdutosNFEmi P SET Cod_CpmFis = pCodCupom WHERE P.Cod_NF = pCodNF;
    UPDATE TbMovBcx M
       SET Dsc_His = FnTrocaPrimeiro(M.Dsc_His, 'NF No. <NF>', FnHistoricoCupom(pCodCupom)),
           Cod_CpmFis = pCodCupom, Flg_Rec = 'N'
     WHERE M.Sgl_Uni = vDoc.Sgl_Uni AND M.Num_BCX = vDoc.Num_BCX AND M.Cod_NF = pCodNF;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpGeraCupomFiscal(integer, varchar, varchar, varchar, varchar, varchar, varchar, varchar)
    TO "Usuarios";

-- The printer's last coupon follows every document that becomes an emitted coupon, whoever writes it (the
-- emission, the demo): a coupon recorded with an earlier emission moment than the one kept never replaces it.
CREATE OR REPLACE FUNCTION dbo.TgUltimoCupomECF()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    INSERT INTO TbUltimoCupomECF AS U (Sgl_Uni, Num_ECF, Cod_NF, Cod_CpmFis, Dat_Sai)
    VALUES (NEW.Sgl_Uni, substr(NEW.Cod_CpmFis, 11, 3), NEW.Cod_NF, NEW.Cod_CpmFis, NEW.Dat_Sai)
    ON CONFLICT (Sgl_Uni, Num_ECF) DO UPDATE
       SET Cod_NF = EXCLUDED.Cod_NF, Cod_CpmFis = EXCLUDED.Cod_CpmFis, Dat_Sai = EXCLUDED.Dat_Sai, Flg_Can = 'N'
     WHERE (EXCLUDED.Dat_Sai < U.Dat_Sai) IS NOT TRUE;
    RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.TgUltimoCupomECF() FROM PUBLIC, "Usuarios";
DROP TRIGGER IF EXISTS TgUltimoCupomECFIns ON dbo.TbNFEmitida;
CREATE TRIGGER TgUltimoCupomECFIns AFTER INSERT ON dbo.TbNFEmitida
    FOR EACH ROW
    WHEN (NEW.Flg_Sit = 'E' AND NEW.Sgl_Uni IS NOT NULL AND NEW.Cod_CpmFis ~ '^[0-9]{4}\.[0-9]{4}/[0-9]{3}$')
    EXECUTE FUNCTION dbo.TgUltimoCupomECF();
DROP TRIGGER IF EXISTS TgUltimoCupomECFUpd ON dbo.TbNFEmitida;
CREATE TRIGGER TgUltimoCupomECFUpd AFTER UPDATE OF Flg_Sit, Cod_CpmFis ON dbo.TbNFEmitida
    FOR EACH ROW
    WHEN (NEW.Flg_Sit = 'E' AND NEW.Sgl_Uni IS NOT NULL AND NEW.Cod_CpmFis ~ '^[0-9]{4}\.[0-9]{4}/[0-9]{3}$'
          AND (OLD.Flg_Sit IS DISTINCT FROM 'E' OR OLD.Cod_CpmFis IS DISTINCT FROM NEW.Cod_CpmFis))
    EXECUTE FUNCTION dbo.TgUltimoCupomECF();
