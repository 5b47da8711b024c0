-- Booking and cancelling a laboratory session: the only writers of TbSesAgn for program users. Each needs the
-- agenda's right and works on the own branch only, its code compared as stored (another spelling of it would
-- escape the overlap constraint, which compares the code as written).

-- Refuses the caller without the agenda's right, or a branch other than the own one.
CREATE OR REPLACE FUNCTION dbo.ExigeAgendaDaPropriaFilial(pSglUni text)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitQuenor']::varchar[], 'Usuário sem acesso à agenda do laboratório.');
    IF NOT EXISTS (SELECT 1 FROM TbParametros P WHERE P.Sgl_Uni = pSglUni::bpchar) THEN
        RAISE EXCEPTION 'A agenda do laboratório é só da própria unidade.' USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$$;

-- The laboratory's opening periods on pDia (Saturday's on a Saturday); a period of 00:00 to 00:00 is closed.
CREATE OR REPLACE FUNCTION dbo.FnPeriodosLaboratorio(pSglUni text, pDia date)
RETURNS TABLE (Ini time, Fim time)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT v.ini::time, v.fim::time
      FROM TbParametros tp
     CROSS JOIN LATERAL (VALUES (tp.dMhaHorIni, tp.dMhaHorFim, tp.dMhaHorIniSab, tp.dMhaHorFimSab),
                                (tp.dTdeHorIni, tp.dTdeHorFim, tp.dTdeHorIniSab, tp.dTdeHorFimSab),
                                (tp.dNteHorIni, tp.dNteHorFim, tp.dNteHorIniSab, tp.dNteHorFimSab)) AS s(i, f, isab, fsab)
     CROSS JOIN LATERAL (SELECT CASE WHEN extract(isodow FROM pDia) = 6 THEN s.isab ELSE s.i END AS ini,
                                CASE WHEN extract(isodow FROM pDia) = 6 THEN s.fsab ELSE s.f END AS fim) v
     WHERE tp.Sgl_Uni = pSglUni::bpchar AND v.fim::time > v.ini::time
$$;

-- Books a session of a student (pCodAlu), a teacher (pCodPro) or a student of another branch (pNomAlu) on an
-- active computer of the own branch, inside one of the day's opening periods, when the computer is free.
DROP FUNCTION IF EXISTS dbo.SpGravaSessao(text, integer, date, time, time, boolean, boolean, boolean, boolean, integer,
                                          integer, text);
CREATE FUNCTION dbo.SpGravaSessao(pSglUni text, pNumCpd integer, pDatSes date, pHorIni time, pHorFim time,
                                  pItn boolean, pMtm boolean, pCall boolean, pLV boolean, pCodAlu integer,
                                  pCodPro integer, pNomAlu text)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeAgendaDaPropriaFilial(pSglUni);
    IF pDatSes IS NULL OR pHorIni IS NULL OR pHorFim IS NULL OR pHorFim <= pHorIni THEN
        RAISE EXCEPTION 'Verifique o horário.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbCpd C WHERE C.Sgl_Uni = pSglUni::bpchar AND C.iNumCpd = pNumCpd AND C.sFlgSit = 'S') THEN
        RAISE EXCEPTION 'Computador não cadastrado ou desativado.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    -- One person: a student of the register, a teacher of the register, or a name of another branch.
    IF num_nonnulls(pCodAlu, pCodPro, NULLIF(btrim(pNomAlu), '')) <> 1 THEN
        RAISE EXCEPTION 'Verifique se digitou todos os campos.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF pCodAlu IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TbAlunos A WHERE A.Cod_Alu = pCodAlu) THEN
        RAISE EXCEPTION 'Aluno não cadastrado.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF pCodPro IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TbProfessor P WHERE P.Cod_Pro = pCodPro) THEN
        RAISE EXCEPTION 'Professor não cadastrado.' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    -- At least one activity, each one the computer has.
    IF NOT (coalesce(pItn, false) OR coalesce(pMtm, false) OR coalesce(pCall, false) OR coalesce(pLV, false))
       OR NOT EXISTS (SELECT 1 FROM TbCpd C
                       WHERE C.Sgl_Uni = pSglUni::bpchar AND C.iNumCpd = pNumCpd
                         AND (NOT coalesce(pItn, false) OR C.sFlgItn = 'S') AND (NOT coalesce(pMtm, false) OR C.sFlgMtm = 'S')
                         AND (NOT coalesce(pCall, false) OR C.sFlgCALL = 'S') AND (NOT coalesce(pLV, false) OR C.sFlgLV = 'S')) THEN
        RAISE EXCEPTION 'O computador % não reúne as atividades selecionadas.', pNumCpd
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM FnPeriodosLaboratorio(pSglUni, pDatSes) P WHERE P.Ini <= pHorIni AND pHorFim <= P.Fim) THEN
        RAISE EXCEPTION 'O horário solicitado está fora do período de funcionamento do Laboratório.'
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    PERFORM SpVerificaHorario(pHorIni, pHorFim, pNumCpd, pSglUni, pDatSes);
    INSERT INTO TbSesAgn (Sgl_Uni, iNumCpd, sFlgCALL, sFlgItn, sFlgAtv, Cod_Alu, Cod_Pro, dHorIni, dHorFim, dDatSes,
                          sFlgMtm, sFlgLV, Nom_Alu)
    VALUES (pSglUni, pNumCpd, CASE WHEN pCall THEN 'S' ELSE 'N' END, CASE WHEN pItn THEN 'S' ELSE 'N' END, 'S',
            pCodAlu, pCodPro, DATE '1900-01-01' + pHorIni, DATE '1900-01-01' + pHorFim, pDatSes,
            CASE WHEN pMtm THEN 'S' ELSE 'N' END, CASE WHEN pLV THEN 'S' ELSE 'N' END, pNomAlu);
END
$$;

-- Cancels the active session of that computer, day and interval; false when there is none (cancelled meanwhile).
CREATE OR REPLACE FUNCTION dbo.SpDesmarcaSessao(pSglUni text, pNumCpd integer, pDatSes date, pHorIni time,
                                                pHorFim time)
RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeAgendaDaPropriaFilial(pSglUni);
    UPDATE TbSesAgn S SET sFlgAtv = 'N'
     WHERE S.Sgl_Uni = pSglUni::bpchar AND S.iNumCpd = pNumCpd AND S.dDatSes = pDatSes
       AND S.dHorIni = DATE '1900-01-01' + pHorIni AND S.dHorFim = DATE '1900-01-01' + pHorFim AND S.sFlgAtv = 'S';
    RETURN FOUND;
END
$$;
