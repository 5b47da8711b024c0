-- The monthly fees paid per period (TbValorAcuPago) are the receipt's to accumulate; program users write the
-- table only through the two functions below, which serve the enrolment bar's receipt of a transferred student.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbValorAcuPago FROM "Usuarios";

-- Adds what a received student had paid at his origin (for the screens that receive one), in the transaction
-- that writes the pre-enrolment continuing the transfer (the row's xmin is this transaction): a student's amount
-- grows only with such an enrolment, written now.
DROP FUNCTION IF EXISTS dbo.SpAcumulaValorTROU(varchar, integer, integer, numeric);
CREATE FUNCTION dbo.SpAcumulaValorTROU(pNumPer varchar, pCodAlu integer, pCodUsu integer, pVlrAcu numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitMatPreMat', 'MitTROU'],
                               'Usuário sem direito de receber alunos transferidos.');
    PERFORM FnExigeUsuarioConectado(pCodUsu);
    IF pVlrAcu IS NULL OR NOT (pVlrAcu >= 0 AND pVlrAcu < 1e10) THEN
        RAISE EXCEPTION 'Valor total de mensalidades pagas inválido.' USING ERRCODE = 'P0001';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbMatricula M
                    WHERE M.Cod_Alu = pCodAlu AND btrim(M.Flg_Mat) = 'PM' AND coalesce(M.Via_HE, 'N') = 'N'
                      AND coalesce(btrim(M.Sgl_UniAnt), '') <> '' AND M.xmin = pg_current_xact_id()::xid) THEN
        RAISE EXCEPTION 'O valor pago na origem só é lançado com a pré-matrícula do aluno transferido.'
            USING ERRCODE = 'P0001';
    END IF;
    INSERT INTO TbValorAcuPago AS V (Num_Per, Cod_Alu, Cod_Usu, Vlr_Acu)
    VALUES (pNumPer, pCodAlu, pCodUsu, pVlrAcu)
    ON CONFLICT (Num_Per, Cod_Alu) DO UPDATE SET Vlr_Acu = V.Vlr_Acu + EXCLUDED.Vlr_Acu, Cod_Usu = EXCLUDED.Cod_Usu;
END
$$;

-- Takes the amount of a period back from a student with no enrolment left: the bar deleting the student it
-- received in the visit.
DROP FUNCTION IF EXISTS dbo.SpDelValorAcuPago(varchar, integer);
CREATE FUNCTION dbo.SpDelValorAcuPago(pNumPer varchar, pCodAlu integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF EXISTS (SELECT 1 FROM TbMatricula M WHERE M.Cod_Alu = pCodAlu) THEN
        RAISE EXCEPTION 'O aluno possui matrículas; o valor pago acumulado não foi excluído.'
            USING ERRCODE = 'P0001';
    END IF;
    DELETE FROM TbValorAcuPago V WHERE V.Num_Per = pNumPer AND V.Cod_Alu = pCodAlu;
END
$$;

GRANT EXECUTE ON FUNCTION dbo.SpAcumulaValorTROU(varchar, integer, integer, numeric) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpDelValorAcuPago(varchar, integer) TO "Usuarios";
