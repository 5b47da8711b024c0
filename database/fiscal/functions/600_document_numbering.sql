-- Numbering of a document at emission: the addressee is stored and the number drawn in the emitting
-- transaction. Invoices ("N") and receipts ("R") have a series each; a reprint of a numbered, not emitted
-- document of the same kind keeps its number. A receipt's number also fills the "<REC>" token of the
-- document's cash movements, which program users may not write themselves.
-- The document's row, locked until commit; refused when missing or already emitted. For the emission functions
-- only.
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
    IF vDoc.Flg_Sit = 'E' THEN
        RAISE EXCEPTION 'Atenção: esta NF já foi emitida.';
    END IF;
    RETURN vDoc;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnTravaNFAEmitir(integer) FROM PUBLIC, "Usuarios";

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
BEGIN
    PERFORM FnUsuarioCaixa();
    IF vSit IS NULL THEN
        RAISE EXCEPTION 'Tipo de documento inválido: %.', pFlgNFRec;
    END IF;
    vDoc := FnTravaNFAEmitir(pCodNF);
    IF vDoc.Flg_Sit = vSit AND vDoc.Num_NF IS NOT NULL THEN
        NumGer := vDoc.Num_NF;
    ELSE
        NumGer := SpCalculaSequencia(CASE pFlgNFRec WHEN 'R' THEN 'NUM_REC' ELSE 'NUM_NF' END, NULL);
    END IF;
    UPDATE TbNFEmitida N
       SET Nom_Dst = pNomDst, Num_CPFCGCDst = pNumCPFDst, Ins_EstDst = pInsEstDst, End_Dst = pEndDst,
           Bai_Dst = pBaiDst, Cid_Dst = pCidDst, CEP_Dst = pCEPDst, UF_Dst = NULLIF(btrim(pUFDst), ''),
           Num_NF = NumGer, Flg_Sit = vSit
     WHERE N.Cod_NF = pCodNF;
    IF pFlgNFRec = 'R' THEN
        UPDATE TbMovBcx M
           SET Dsc_His = regexp_replace(M.Dsc_His, '<REC>', ' ' || NumGer || ' ')
         WHERE M.Cod_NF = pCodNF AND M.Sgl_Uni = vDoc.Sgl_Uni AND M.Num_BCX = vDoc.Num_BCX
           AND M.Dsc_His LIKE '%<REC>%';
    END IF;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpGeraNF(integer, varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                                      varchar, varchar, varchar) TO "Usuarios";
