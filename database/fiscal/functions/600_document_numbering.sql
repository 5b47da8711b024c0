-- Numbering of a document at emission: the addressee is stored and the number drawn in the emitting
-- transaction. Invoices ("N") and receipts ("R") have a series each; a reprint of a numbered, not emitted
-- document of the same kind keeps its number. A receipt's number also completes the histories of the
-- document's cash movements, which program users may not write themselves.

-- Whether the connected user may act on a document: one of the own branch whose bulletin is his, any of the
-- own branch for a holder of the documents screen's right, or one without a bulletin for a holder of the right
-- of the screen that made it (stock exits, the equipment invoice). Every emission function asks it.
CREATE OR REPLACE FUNCTION dbo.ExigeDocumentoDoUsuario(pDoc dbo.TbNFEmitida)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF btrim(pDoc.Sgl_Uni) IS DISTINCT FROM FnFilialPropria() THEN
        RAISE EXCEPTION 'O documento % é de outra filial.', pDoc.Cod_NF USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF TemDireito('MitOpeNF') OR EXISTS (SELECT 1 FROM TbBCX B
                                          WHERE B.Sgl_Uni = pDoc.Sgl_Uni AND B.Num_BCX = pDoc.Num_BCX
                                            AND B.Cod_Usu = ExigeUsuarioAtivo())
       OR (pDoc.Num_BCX IS NULL
           AND TemDireito(CASE pDoc.Org_Doc WHEN 'NFAvulsa' THEN 'MitEmiNFEqp' ELSE 'MitOpeEtq' END)) THEN
        RETURN;
    END IF;
    RAISE EXCEPTION 'O documento % é de um BCX de outro usuário.', pDoc.Cod_NF USING ERRCODE = 'insufficient_privilege';
END
$$;

-- The document's row, locked until commit; refused when missing, not the caller's to act on (above) or already
-- emitted. For the emission functions only.
CREATE OR REPLACE FUNCTION dbo.FnTravaNFAEmitir(pCodNF integer)
RETURNS dbo.TbNFEmitida
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vDoc TbNFEmitida;
BEGIN
    SELECT * INTO vDoc FROM TbNFEmitida N WHERE N.Cod_NF = pCodNF FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Documento % não encontrado.', pCodNF;
    END IF;
    PERFORM ExigeDocumentoDoUsuario(vDoc);
    IF vDoc.Flg_Sit = 'E' THEN
        RAISE EXCEPTION 'Atenção: esta NF já foi emitida.';
    END IF;
    RETURN vDoc;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnTravaNFAEmitir(integer) FROM PUBLIC, "Usuarios";

-- A movement's history completed with its document's number: the token of the document's kind ("<REC>" for a
-- receipt 'RC', "<NF>" for an invoice 'NF'), or, where the history holds none, the other one, so that a branch's
-- template "... NF No. <NF>" documented by a receipt keeps no placeholder.
CREATE OR REPLACE FUNCTION dbo.FnHistoricoNumerado(pDscHis text, pTipoDoc varchar, pNumDoc integer)
RETURNS text
LANGUAGE sql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT CASE WHEN strpos(pDscHis, T.Proprio) > 0 THEN FnSubstituiToken(pDscHis, T.Proprio, pNumDoc::text)
            ELSE FnSubstituiToken(pDscHis, T.Outro, pNumDoc::text) END
  FROM (SELECT CASE pTipoDoc WHEN 'RC' THEN '<REC>' ELSE '<NF>' END AS Proprio,
               CASE pTipoDoc WHEN 'RC' THEN '<NF>' ELSE '<REC>' END AS Outro) T
$$;

DROP FUNCTION IF EXISTS dbo.SpGeraNF(integer, varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                                    varchar, varchar, varchar);
CREATE FUNCTION dbo.SpGeraNF(pCodNF integer, pNomDst varchar, pNumCPFDst varchar, pInsEstDst varchar, pEndDst varchar,
                             pBaiDst varchar, pCidDst varchar, pCEPDst varchar, pUFDst varchar, pFlgEntSai varchar,
                             pFlgNFRec varchar, pRB varchar, OUT NumGer integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vDoc TbNFEmitida;
    vSit varchar := CASE pFlgNFRec WHEN 'R' THEN 'GR' WHEN 'N' THEN 'GN' END;
    vReimpressao boolean;
BEGIN
    PERFORM FnUsuarioCaixa();
    IF vSit IS NULL THEN
        RAISE EXCEPTION 'Tipo de documento inválido: %.', pFlgNFRec;
    END IF;
    vDoc := FnTravaNFAEmitir(pCodNF);
    vReimpressao := vDoc.Flg_Sit = vSit AND vDoc.Num_NF IS NOT NULL;
    IF vReimpressao THEN
        NumGer := vDoc.Num_NF;
    ELSE
        NumGer := FnProximaSequencia(CASE pFlgNFRec WHEN 'R' THEN 'NUM_REC' ELSE 'NUM_NF' END);
    END IF;
    UPDATE TbNFEmitida N
       SET Nom_Dst = pNomDst, Num_CPFCGCDst = pNumCPFDst, Ins_EstDst = pInsEstDst, End_Dst = pEndDst,
           Bai_Dst = pBaiDst, Cid_Dst = pCidDst, CEP_Dst = pCEPDst, UF_Dst = NULLIF(btrim(pUFDst), ''),
           Num_NF = NumGer, Flg_Sit = vSit
     WHERE N.Cod_NF = pCodNF;
    -- A reprint's histories were completed when its number was drawn.
    IF pFlgNFRec = 'R' AND NOT vReimpressao THEN
        UPDATE TbMovBcx M
           SET Dsc_His = FnHistoricoNumerado(M.Dsc_His, 'RC', NumGer)
         WHERE M.Cod_NF = pCodNF AND M.Sgl_Uni = vDoc.Sgl_Uni AND M.Num_BCX = vDoc.Num_BCX
           AND (M.Dsc_His LIKE '%<REC>%' OR M.Dsc_His LIKE '%<NF>%');
    END IF;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpGeraNF(integer, varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                                      varchar, varchar, varchar) TO "Usuarios";
