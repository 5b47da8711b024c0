-- Course-line activity reservations: the slots a level's teachers offer on a date with their bookings, and the
-- booking, cancelling and capacity that only these functions write.

REVOKE INSERT, UPDATE, DELETE ON dbo.TbSesAgnLV FROM "Usuarios";

-- The slots, on the date's weekday (ISO: Monday 1 … Sunday 7), of the teachers who serve the level (its
-- course's language and the level in the course-line pseudo-period), each with the bookings of that teacher
-- at that day and start, of any activity.
CREATE OR REPLACE FUNCTION dbo.FnHorariosLV(pCodCur integer, pNumNiv integer, pData date)
RETURNS TABLE (Cod_Pro integer, Nom_Hor varchar, dHorIni time, dHorFim time, Reservas integer)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT D.Cod_Pro, P.Nom_Hor, D.dHorIni, D.dHorFim,
           (SELECT count(*) FROM TbSesAgnLV S
             WHERE S.Cod_Pro = D.Cod_Pro AND S.dDatHorIni = pData + D.dHorIni)::integer
      FROM TbDspProfLV D
      JOIN TbProfessor P ON P.Cod_Pro = D.Cod_Pro
     WHERE D.iDiaSem = extract(isodow FROM pData)
       AND EXISTS (SELECT 1 FROM TbProfIdioma I JOIN TbCursos C ON C.Cod_Idi = I.Cod_Idi
                    WHERE I.Cod_Pro = D.Cod_Pro AND C.Cod_Cur = pCodCur)
       AND EXISTS (SELECT 1 FROM TbProfNiv N JOIN TbParametros PA ON PA.sNumPerLV = N.Num_Per
                    WHERE N.Cod_Pro = D.Cod_Pro AND N.Cod_Cur = pCodCur AND N.Num_Niv = pNumNiv)
$$;

-- Books a student's start with a teacher: one transaction that holds the teacher's start on that day, so two
-- workstations on the last place book one. The start must be a slot of the teacher for the level on that
-- weekday; a CFE is refused once the start holds iQtdAluCFE bookings of any activity; TDP has no limit.
DROP FUNCTION IF EXISTS dbo.SpReservaHorarioLV(integer, integer, integer, integer, date, time, time, varchar);
CREATE FUNCTION dbo.SpReservaHorarioLV(CodCur integer, NumNiv integer, CodAlu integer, CodPro integer, Data date,
                                       HorIni time, HorFim time, Atividade varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vPerLV varchar := (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1);
    vSlot record;
BEGIN
    PERFORM ExigeDireito('MitResAtvLV', 'Usuário sem permissão para reservar horários das atividades Lirvane.');
    IF Atividade IS NULL OR Atividade NOT IN ('TDP', 'CFE') THEN
        RAISE EXCEPTION 'Atividade inválida.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF HorIni IS NULL OR HorFim IS NULL OR HorIni >= HorFim THEN
        RAISE EXCEPTION 'Hora Final inválida.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    -- A booking of an earlier day could never be cancelled: the same day rule as the cancelling.
    IF Data IS NULL OR Data < current_date THEN
        RAISE EXCEPTION 'Não é possível reservar horário com data menor que a data atual.'
            USING ERRCODE = 'check_violation';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbMatricula M
                    WHERE M.Num_Per = vPerLV AND M.Cod_Cur = CodCur AND M.Num_Niv = NumNiv AND M.Num_Tur = 1
                      AND M.Cod_Alu = CodAlu AND btrim(M.Sgl_Uni) = FnFilialPropria()) THEN
        RAISE EXCEPTION 'Aluno não matriculado no nível.' USING ERRCODE = 'no_data_found';
    END IF;
    PERFORM pg_advisory_xact_lock(CodPro, hashtext('TbSesAgnLV ' || (Data + HorIni)::text));
    SELECT * INTO vSlot FROM FnHorariosLV(CodCur, NumNiv, Data) H WHERE H.Cod_Pro = CodPro AND H.dHorIni = HorIni;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'O professor(a) não atende o nível neste horário.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF EXISTS (SELECT 1 FROM TbSesAgnLV S
                WHERE S.Num_Per = vPerLV AND S.Cod_Cur = CodCur AND S.Num_Niv = NumNiv AND S.Num_Tur = 1
                  AND S.Cod_Alu = CodAlu AND S.Cod_Pro = CodPro AND S.dDatHorIni = Data + HorIni) THEN
        RAISE EXCEPTION 'O horário já está reservado para o aluno.' USING ERRCODE = 'unique_violation';
    END IF;
    IF Atividade = 'CFE' AND vSlot.Reservas >= coalesce((SELECT P.iQtdAluCFE FROM TbParametros P LIMIT 1), 0) THEN
        RAISE EXCEPTION 'Horário Completo' USING ERRCODE = 'check_violation';
    END IF;
    INSERT INTO TbSesAgnLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Pro, dDatHorIni, dDatHorFim, sFlgAtvLV)
    VALUES (vPerLV, CodCur, NumNiv, 1, CodAlu, CodPro, Data + HorIni,
            Data + CASE WHEN Atividade = 'CFE' THEN coalesce(vSlot.dHorFim, HorFim) ELSE HorFim END, Atividade);
END
$$;

-- Cancels a booking of today or later; one of an earlier day stays.
DROP FUNCTION IF EXISTS dbo.SpCancelaReservaLV(integer, integer, integer, integer, timestamp);
CREATE FUNCTION dbo.SpCancelaReservaLV(CodCur integer, NumNiv integer, CodAlu integer, CodPro integer,
                                       DatHorIni timestamp)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeDireito('MitResAtvLV', 'Usuário sem permissão para reservar horários das atividades Lirvane.');
    IF DatHorIni::date < current_date THEN
        RAISE EXCEPTION 'Não é possível excluir o horário com data menor que a data atual.'
            USING ERRCODE = 'check_violation';
    END IF;
    DELETE FROM TbSesAgnLV S
     WHERE S.Num_Per = (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1) AND S.Cod_Cur = CodCur
       AND S.Num_Niv = NumNiv AND S.Num_Tur = 1 AND S.Cod_Alu = CodAlu AND S.Cod_Pro = CodPro
       AND S.dDatHorIni = DatHorIni;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Reserva não encontrada.' USING ERRCODE = 'no_data_found';
    END IF;
END
$$;

-- The CFE capacity of the branch, 1 to 10.
DROP FUNCTION IF EXISTS dbo.SpGrvQtdAluCFE(integer);
CREATE FUNCTION dbo.SpGrvQtdAluCFE(QtdAluCFE integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeDireito('MitResAtvLV', 'Usuário sem permissão para reservar horários das atividades Lirvane.');
    IF QtdAluCFE IS NULL OR QtdAluCFE NOT BETWEEN 1 AND 10 THEN
        RAISE EXCEPTION 'A quantidade máxima de alunos na mesma sessão CFE vai de 1 a 10.'
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    UPDATE TbParametros SET iQtdAluCFE = QtdAluCFE;
END
$$;
