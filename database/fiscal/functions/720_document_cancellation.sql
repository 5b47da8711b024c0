-- Cancellation of an emitted document, one function per kind, for holders of the documents screen's right.
-- The document is locked and the conditions checked again under the lock; the document goes back to the
-- documents to emit, the cancellation is recorded with the document's CCF (its bulletin's, or for a document
-- without a bulletin the CCF of its emission date) and the histories of its cash movements get their token
-- back. Program users do not write the cancellations themselves.

-- The document locked for a cancellation: the caller must be an active user holding the right, the document
-- the own branch's; the justification is required.
CREATE OR REPLACE FUNCTION dbo.FnTravaNFACancelar(pCodNF integer, pDscJtf varchar)
RETURNS dbo.TbNFEmitida
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vDoc TbNFEmitida;
BEGIN
    IF ExigeUsuarioAtivo() IS NULL OR NOT TemDireito('MitOpeNF') THEN
        RAISE EXCEPTION 'Usuário sem permissão para cancelar documentos fiscais.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF btrim(coalesce(pDscJtf, '')) = '' THEN
        RAISE EXCEPTION 'Informe a justificativa do cancelamento.';
    END IF;
    SELECT * INTO vDoc FROM TbNFEmitida N WHERE N.Cod_NF = pCodNF FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Documento % não encontrado.', pCodNF;
    END IF;
    IF btrim(vDoc.Sgl_Uni) IS DISTINCT FROM FnFilialPropria() THEN
        RAISE EXCEPTION 'O documento % é de outra filial.', pCodNF USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN vDoc;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnTravaNFACancelar(integer, varchar) FROM PUBLIC, "Usuarios";

DROP FUNCTION IF EXISTS dbo.SpCancelaNF(integer, varchar);
CREATE FUNCTION dbo.SpCancelaNF(pCodNF integer, pDscJtf varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vDoc TbNFEmitida := FnTravaNFACancelar(pCodNF, pDscJtf);
    vCCF record := FnCCFDoDocumento(vDoc);
    vNum text := vDoc.Num_NF::text;
BEGIN
    IF vDoc.Flg_Sit IS DISTINCT FROM 'E' OR vDoc.Num_NF IS NULL THEN
        RAISE EXCEPTION 'Esta NF está como NÃO emitida ou seu número está inconsistente';
    END IF;
    UPDATE TbNFEmitida N SET Flg_Rec = 'S', Dat_Sai = NULL, Flg_Sit = 'N', Num_NF = NULL WHERE N.Cod_NF = pCodNF;
    UPDATE TbServicosNFEmi S SET Num_NF = NULL WHERE S.Cod_NF = pCodNF;
    UPDATE TbProdutosNFEmi P SET Num_NF = NULL WHERE P.Cod_NF = pCodNF;
    INSERT INTO TbNFCanceladas (Sgl_Uni, Cod_NF, Num_NF, Num_CCF, Dsc_Jtf, Flg_NFCCFFec)
    VALUES (vDoc.Sgl_Uni, pCodNF, vDoc.Num_NF, vCCF.Num_CCF, left(btrim(pDscJtf), 70),
            CASE WHEN vCCF.Flg_Sta = 'F' THEN 'S' ELSE 'N' END);
    -- The number the emission put in place of the token, blanks included, or else the number as a whole word.
    UPDATE TbMovBcx M
       SET Dsc_His = CASE WHEN strpos(M.Dsc_His, ' ' || vNum || ' ') > 0
                          THEN FnTrocaPrimeiro(M.Dsc_His, ' ' || vNum || ' ', '<NF>')
                          ELSE regexp_replace(M.Dsc_His, '\m' || vNum || '\M', '<NF>') END,
           Flg_Rec = 'S'
     WHERE M.Sgl_Uni = vDoc.Sgl_Uni AND M.Num_BCX = vDoc.Num_BCX AND M.Cod_NF = pCodNF;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpCancelaNF(integer, varchar) TO "Usuarios";

-- A coupon is cancelled only while it is the last one its printer emitted, as the server kept it
-- (TbUltimoCupomECF); pCodCupom, the code the program read from the printer just before, must be that one too.
-- Once cancelled, no coupon of that printer can be cancelled before it emits another.
DROP FUNCTION IF EXISTS dbo.SpCancelaCupom(integer, varchar, varchar);
CREATE FUNCTION dbo.SpCancelaCupom(pCodNF integer, pCodCupom varchar, pDscJtf varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vDoc TbNFEmitida := FnTravaNFACancelar(pCodNF, pDscJtf);
    vCCF record := FnCCFDoDocumento(vDoc);
    vUltimo TbUltimoCupomECF;
BEGIN
    IF vDoc.Flg_Sit IS DISTINCT FROM 'E' OR vDoc.Cod_CpmFis IS NULL THEN
        RAISE EXCEPTION 'O número do cupom à cancelar está inconsistente na tabela! ';
    END IF;
    SELECT * INTO vUltimo
      FROM TbUltimoCupomECF U
     WHERE U.Sgl_Uni = vDoc.Sgl_Uni AND U.Num_ECF = substr(vDoc.Cod_CpmFis, 11, 3)
       FOR UPDATE;
    IF vUltimo.Cod_NF IS DISTINCT FROM pCodNF OR vUltimo.Flg_Can IS DISTINCT FROM 'N'
       OR vUltimo.Cod_CpmFis IS DISTINCT FROM vDoc.Cod_CpmFis OR pCodCupom IS DISTINCT FROM vDoc.Cod_CpmFis THEN
        RAISE EXCEPTION E'ATENÇÃO: Este cupom não pode ser cancelado, pois somente é permitido cancelar o último cupom fiscal impresso. \r\n               O CUPOM NÃO PODE SER CANCELADO!    ';
    END IF;
    UPDATE TbUltimoCupomECF U SET Flg_Can = 'S' WHERE U.Sgl_Uni = vUltimo.Sgl_Uni AND U.Num_ECF = vUltimo.Num_ECF;
    UPDATE TbNFEmitida N
       SET Flg_Rec = 'S', Dat_Sai = NULL, Flg_Sit = 'N', Cod_CpmFis = NULL, Flg_ECF = NULL
     WHERE N.Cod_NF = pCodNF;
    UPDATE TbServicosNFEmi S SET Cod_CpmFis = NULL WHERE S.Cod_NF = pCodNF;
    UPDATE TbProdutosNFEmi P SET Cod_CpmFis = NULL WHERE P.Cod_NF = pCodNF;
    INSERT INTO TbNFCanceladas (Sgl_Uni, Cod_NF, Num_NF, Cod_CpmFis, Num_CCF, Dsc_Jtf, Flg_NFCCFFec)
    VALUES (vDoc.Sgl_Uni, pCodNF, nullif(regexp_replace(left(pCodCupom, 9), '[^0-9]', '', 'g'), '')::integer, pCodCupom,
            vCCF.Num_CCF, left(btrim(pDscJtf), 70), CASE WHEN vCCF.Flg_Sta = 'F' THEN 'S' ELSE 'N' END);
    UPDATE TbMovBcx M
       SET Dsc_His = FnTrocaPrimeiro(M.Dsc_His, FnHistoricoCupom(pCodCupom), 'NF No. <NF>'),
           Cod_CpmFis = NULL, Flg_Rec = 'S'
     WHERE M.Sgl_Uni = vDoc.Sgl_Uni AND M.Num_BCX = vDoc.Num_BCX AND M.Cod_NF = pCodNF;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpCancelaCupom(integer, varchar, varchar) TO "Usuarios";

REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbNFCanceladas FROM "Usuarios";
