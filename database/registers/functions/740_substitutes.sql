-- Teachers for substitution: a period's list copied to a later period that has none yet, in one statement.
CREATE OR REPLACE FUNCTION dbo.SpTransfDspProf(PerIni varchar, PerFim varchar)
RETURNS integer
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_copiados integer;
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF PerFim IS NULL OR PerIni IS NULL OR PerFim = '9999/9' OR PerFim <= PerIni THEN
        RAISE EXCEPTION 'O período de destino deve ser posterior ao de origem.' USING ERRCODE = 'check_violation';
    END IF;
    -- Two copies at once to one destination: the second waits and then finds the rows.
    PERFORM pg_advisory_xact_lock(hashtext('TbDspProf'), hashtext(PerFim));
    IF EXISTS (SELECT 1 FROM TbDspProf WHERE Num_Per = PerFim) THEN
        RAISE EXCEPTION 'O período de destino já tem professores para substituição.' USING ERRCODE = 'unique_violation';
    END IF;
    INSERT INTO TbDspProf (Num_Per, Cod_Pro, Flg_Seg, Flg_Ter, Flg_Qua, Flg_Qui, Flg_Sex, Flg_Sab, Flg_PX, Flg_QB)
    SELECT PerFim, Cod_Pro, Flg_Seg, Flg_Ter, Flg_Qua, Flg_Qui, Flg_Sex, Flg_Sab, Flg_PX, Flg_QB
      FROM TbDspProf WHERE Num_Per = PerIni;
    GET DIAGNOSTICS v_copiados = ROW_COUNT;
    IF v_copiados = 0 THEN
        RAISE EXCEPTION 'Não há professores para substituição no período de origem.' USING ERRCODE = 'no_data_found';
    END IF;
    RETURN v_copiados;
END
$$;
