-- Marks a numbered document as emitted and writes its number into the histories of its cash movements, in the
-- emitting transaction. An invoice ("NF") becomes 'E' (noting whether its CCF was already closed); a receipt
-- ("RC") keeps 'N'. An invoice's number completes each history (FnHistoricoNumerado); a receipt's did so when
-- it was numbered, and only a "<REC>" left is filled.
-- Program users may not write cash movements themselves.
DROP FUNCTION IF EXISTS dbo.SpEmiteNF(integer, varchar);
CREATE FUNCTION dbo.SpEmiteNF(pCodNF integer, pTipoDoc varchar)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vDoc TbNFEmitida;
    vCCFFechado boolean;
    vToken varchar := CASE pTipoDoc WHEN 'NF' THEN '<NF>' WHEN 'RC' THEN '<REC>' END;
BEGIN
    PERFORM FnUsuarioCaixa();
    IF vToken IS NULL THEN
        RAISE EXCEPTION 'Tipo de documento inválido: %.', pTipoDoc;
    END IF;
    vDoc := FnTravaNFAEmitir(pCodNF);
    IF vDoc.Num_NF IS NULL OR vDoc.Flg_Sit IS DISTINCT FROM (CASE pTipoDoc WHEN 'NF' THEN 'GN' ELSE 'GR' END) THEN
        RAISE EXCEPTION 'O documento % ainda não foi numerado como %.', pCodNF,
            CASE pTipoDoc WHEN 'NF' THEN 'nota fiscal' ELSE 'recibo' END;
    END IF;
    SELECT C.Flg_Sta = 'F' INTO vCCFFechado
      FROM TbBCX B JOIN TbCCF C ON C.Sgl_Uni = B.Sgl_Uni AND C.Num_CCF = B.Num_CCF
     WHERE B.Sgl_Uni = vDoc.Sgl_Uni AND B.Num_BCX = vDoc.Num_BCX;
    UPDATE TbNFEmitida N
       SET Flg_Rec = 'N', Dat_Sai = localtimestamp(0),
           Flg_Sit = CASE pTipoDoc WHEN 'NF' THEN 'E' ELSE 'N' END,
           Flg_NFCCFFec = CASE WHEN pTipoDoc = 'NF' AND coalesce(vCCFFechado, false) THEN 'S' ELSE 'N' END
     WHERE N.Cod_NF = pCodNF;
    UPDATE TbMovBcx M
       SET Dsc_His = CASE pTipoDoc WHEN 'NF' THEN FnHistoricoNumerado(M.Dsc_His, 'NF', vDoc.Num_NF)
                                   ELSE FnSubstituiToken(M.Dsc_His, '<REC>', vDoc.Num_NF::text) END,
           Num_NF = vDoc.Num_NF, Flg_Rec = 'N'
     WHERE M.Cod_NF = pCodNF AND M.Sgl_Uni = vDoc.Sgl_Uni AND M.Num_BCX = vDoc.Num_BCX;
    RETURN vDoc.Num_NF;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpEmiteNF(integer, varchar) TO "Usuarios";

-- Documents and their items are written by the booking, numbering and emission functions alone.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbNFEmitida, dbo.TbServicosNFEmi, dbo.TbProdutosNFEmi FROM "Usuarios";
