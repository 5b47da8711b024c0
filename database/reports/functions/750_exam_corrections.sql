-- Second-call and new-chance exams: each item of an enrolment's correction record is written alone, by one
-- fixed upsert per column.

-- The right of the control that keeps the exam code: the second call's four codes, the new chance's four
-- ("N" and the exam); null for any other code.
CREATE OR REPLACE FUNCTION dbo.FnDireitoCorrecao(pTipPrv varchar)
RETURNS varchar
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE WHEN pTipPrv IN ('MPE', 'MPO', 'FE', 'FO') THEN 'MitCSC'
                WHEN pTipPrv IN ('NMPE', 'NMPO', 'NFE', 'NFO') THEN 'MitCNC' END
$$;

-- Writes one item of the correction record of an own-branch enrolment and exam, creating the record with the
-- first item. Coluna names the item: 'Dat_Prv' and 'Dat_Ent' take Data, 'Hor_Prv' Hora (kept on 1900-01-01),
-- 'Cod_Pro' a teacher, 'Num_Sal' a room, 'Rst_Con' a text of up to 60 characters.
DROP FUNCTION IF EXISTS dbo.SpGravaCorrecao(varchar, varchar, integer, integer, integer, integer, varchar, date,
                                            time, integer, integer, varchar);
CREATE FUNCTION dbo.SpGravaCorrecao(TipPrv varchar, NumPer varchar, CodCur integer, NumNiv integer, NumTur integer,
                                    CodAlu integer, Coluna varchar, Data date, Hora time, CodPro integer,
                                    NumSal integer, RstCon varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF FnDireitoCorrecao(TipPrv) IS NULL THEN
        RAISE EXCEPTION 'Prova desconhecida: %.', TipPrv USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF EhLoginDoSistema(session_user::varchar) THEN
        PERFORM ExigeDireito(FnDireitoCorrecao(TipPrv), 'Usuário sem permissão para este controle.');
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbMatricula M
                    WHERE M.Num_Per = NumPer AND M.Cod_Cur = CodCur AND M.Num_Niv = NumNiv AND M.Num_Tur = NumTur
                      AND M.Cod_Alu = CodAlu AND btrim(M.Sgl_Uni) = FnFilialPropria()) THEN
        RAISE EXCEPTION 'Matrícula não encontrada nesta filial.' USING ERRCODE = 'no_data_found';
    END IF;
    IF (Coluna IN ('Dat_Prv', 'Dat_Ent') AND Data IS NULL) OR (Coluna = 'Hor_Prv' AND Hora IS NULL) THEN
        RAISE EXCEPTION 'Informe a data ou a hora.' USING ERRCODE = 'not_null_violation';
    END IF;
    IF Coluna = 'Cod_Pro' AND NOT EXISTS (SELECT 1 FROM TbProfessor P WHERE P.Cod_Pro = CodPro) THEN
        RAISE EXCEPTION 'Professor não encontrado.' USING ERRCODE = 'foreign_key_violation';
    END IF;
    IF Coluna = 'Num_Sal' AND NOT EXISTS (SELECT 1 FROM TbSalas S WHERE S.Num_Sal = NumSal) THEN
        RAISE EXCEPTION 'Sala não encontrada.' USING ERRCODE = 'foreign_key_violation';
    END IF;
    IF Coluna = 'Rst_Con' AND length(RstCon) > 60 THEN
        RAISE EXCEPTION 'O resultado do contato tem no máximo 60 caracteres.' USING ERRCODE = 'string_data_right_truncation';
    END IF;

    CASE Coluna
    WHEN 'Dat_Prv' THEN
        INSERT INTO TbCorrecao2CNC (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv, Dat_Prv)
        VALUES (NumPer, CodCur, NumNiv, NumTur, CodAlu, TipPrv, Data)
        ON CONFLICT (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv) DO UPDATE SET Dat_Prv = EXCLUDED.Dat_Prv;
    WHEN 'Hor_Prv' THEN
        INSERT INTO TbCorrecao2CNC (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv, Hor_Prv)
        VALUES (NumPer, CodCur, NumNiv, NumTur, CodAlu, TipPrv, DATE '1900-01-01' + Hora)
        ON CONFLICT (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv) DO UPDATE SET Hor_Prv = EXCLUDED.Hor_Prv;
    WHEN 'Cod_Pro' THEN
        INSERT INTO TbCorrecao2CNC (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv, Cod_Pro)
        VALUES (NumPer, CodCur, NumNiv, NumTur, CodAlu, TipPrv, CodPro)
        ON CONFLICT (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv) DO UPDATE SET Cod_Pro = EXCLUDED.Cod_Pro;
    WHEN 'Dat_Ent' THEN
        INSERT INTO TbCorrecao2CNC (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv, Dat_Ent)
        VALUES (NumPer, CodCur, NumNiv, NumTur, CodAlu, TipPrv, Data)
        ON CONFLICT (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv) DO UPDATE SET Dat_Ent = EXCLUDED.Dat_Ent;
    WHEN 'Num_Sal' THEN
        INSERT INTO TbCorrecao2CNC (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv, Num_Sal)
        VALUES (NumPer, CodCur, NumNiv, NumTur, CodAlu, TipPrv, NumSal)
        ON CONFLICT (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv) DO UPDATE SET Num_Sal = EXCLUDED.Num_Sal;
    WHEN 'Rst_Con' THEN
        INSERT INTO TbCorrecao2CNC (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv, Rst_Con)
        VALUES (NumPer, CodCur, NumNiv, NumTur, CodAlu, TipPrv, RstCon)
        ON CONFLICT (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv) DO UPDATE SET Rst_Con = EXCLUDED.Rst_Con;
    ELSE
        RAISE EXCEPTION 'Item desconhecido: %.', Coluna USING ERRCODE = 'invalid_parameter_value';
    END CASE;
END
$$;
