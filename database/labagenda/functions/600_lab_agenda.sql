-- The laboratory agenda's server rules: the day's grid, the booking check and who booked.

-- The branch code arrives as text and is compared as the columns' char(3), so that the indexes serve.

-- The day's grid of the branch's laboratory on pDatSes: one row per time slot and per computer offering one of
-- the ticked activities (inactive ones included). The periods are the parameter row's (Saturday's on a
-- Saturday), each cut from its start into slots of the session length, the last ending at the period's end;
-- only slots within [pHorIni, pHorFim] count. Texto tells the slot's active sessions on that computer: one by its
-- time and person, several by their count and span, none as "Livre" (or "Desativado" on an inactive computer).
CREATE OR REPLACE FUNCTION dbo.SpMontaAgenda(pFlgItn boolean, pFlgMtm boolean, pFlgCall boolean, pFlgLV boolean,
                                             pSglUni text, pHorIni time, pHorFim time, pDatSes date)
RETURNS TABLE (Horario varchar(12), iNumCpd integer, Texto varchar(30))
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    RETURN QUERY
    WITH p AS (
        SELECT CASE WHEN sabado THEN v.ini_sab ELSE v.ini END::time AS ini,
               CASE WHEN sabado THEN v.fim_sab ELSE v.fim END::time AS fim,
               coalesce(tp.dDrcSes::time, TIME '00:00') AS duracao
          FROM TbParametros tp
         CROSS JOIN LATERAL (SELECT extract(isodow FROM pDatSes) = 6 AS sabado) d
         CROSS JOIN LATERAL (VALUES (tp.dMhaHorIni, tp.dMhaHorFim, tp.dMhaHorIniSab, tp.dMhaHorFimSab),
                                    (tp.dTdeHorIni, tp.dTdeHorFim, tp.dTdeHorIniSab, tp.dTdeHorFimSab),
                                    (tp.dNteHorIni, tp.dNteHorFim, tp.dNteHorIniSab, tp.dNteHorFimSab))
                    AS v(ini, fim, ini_sab, fim_sab)
         WHERE tp.Sgl_Uni = pSglUni::bpchar),
    faixa AS (
        SELECT g.t::time AS ini, least(g.t + p.duracao::interval, DATE '1900-01-01' + p.fim)::time AS fim
          FROM p
         CROSS JOIN LATERAL generate_series(DATE '1900-01-01' + p.ini, DATE '1900-01-01' + p.fim
                                            - INTERVAL '1 second', p.duracao::interval) g(t)
         WHERE p.duracao > TIME '00:00' AND coalesce(p.fim, TIME '00:00') > coalesce(p.ini, TIME '00:00')),
    slot AS (
        SELECT f.ini, f.fim FROM faixa f WHERE f.ini >= pHorIni AND f.fim <= pHorFim),
    cpd AS (
        SELECT c.iNumCpd, c.sFlgSit
          FROM TbCpd c
         WHERE c.Sgl_Uni = pSglUni::bpchar
           AND ((pFlgItn AND c.sFlgItn = 'S') OR (pFlgMtm AND c.sFlgMtm = 'S')
             OR (pFlgCall AND c.sFlgCALL = 'S') OR (pFlgLV AND c.sFlgLV = 'S'))),
    ses AS MATERIALIZED (
        SELECT s.iNumCpd, s.dHorIni::time AS ini, s.dHorFim::time AS fim,
               coalesce(a.Nom_Alu, pr.Nom_Cop, s.Nom_Alu) AS nome
          FROM TbSesAgn s
          LEFT JOIN TbAlunos a ON a.Cod_Alu = s.Cod_Alu
          LEFT JOIN TbProfessor pr ON pr.Cod_Pro = s.Cod_Pro
         WHERE s.Sgl_Uni = pSglUni::bpchar AND s.dDatSes = pDatSes AND s.sFlgAtv = 'S')
    SELECT (to_char(slot.ini, 'HH24:MI') || '-' || to_char(slot.fim, 'HH24:MI'))::varchar(12),
           cpd.iNumCpd,
           (CASE
                WHEN o.n = 1 THEN left(to_char(o.ini, 'HH24:MI') || '-' || to_char(o.fim, 'HH24:MI') || ' '
                                       || coalesce(o.nome, ''), 30)
                WHEN o.n > 1 THEN o.n || ' sessões ' || to_char(o.ini, 'HH24:MI') || '-' || to_char(o.fim, 'HH24:MI')
                WHEN cpd.sFlgSit = 'N' THEN 'Desativado'
                ELSE 'Livre'
            END)::varchar(30)
      FROM slot
     CROSS JOIN cpd
     CROSS JOIN LATERAL (SELECT count(*) AS n, min(ses.ini) AS ini, max(ses.fim) AS fim, min(ses.nome) AS nome
                           FROM ses
                          WHERE ses.iNumCpd = cpd.iNumCpd AND ses.ini < slot.fim AND ses.fim > slot.ini) o
     ORDER BY 1, 2;
END
$$;

-- Refuses an interval that cannot be booked on the branch's computer that day: one whose end is not after its
-- start, or one meeting an active session there. Intervals are half-open: touching sessions are free.
CREATE OR REPLACE FUNCTION dbo.SpVerificaHorario(pHorIni time, pHorFim time, pNumCpd integer, pSglUni text,
                                                 pDatSes date)
RETURNS void
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    IF pHorIni IS NULL OR pHorFim IS NULL OR pHorFim <= pHorIni
       OR EXISTS (SELECT 1
                    FROM TbSesAgn s
                   WHERE s.Sgl_Uni = pSglUni::bpchar AND s.iNumCpd = pNumCpd AND s.dDatSes = pDatSes AND s.sFlgAtv = 'S'
                     AND s.dHorIni::time < pHorFim AND s.dHorFim::time > pHorIni) THEN
        RAISE EXCEPTION 'Horário Ocupado.' USING ERRCODE = 'exclusion_violation';
    END IF;
END
$$;

-- A session records the program user who booked it, whatever the client sent. The administrator's own
-- connections (builds, demo) are no program users and keep what they wrote.
CREATE OR REPLACE FUNCTION dbo.TgSesAgnUsuario()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_cod_usu integer := ExigeUsuarioAtivo();
BEGIN
    IF v_cod_usu IS NOT NULL THEN
        NEW.Cod_Usu := v_cod_usu;
    END IF;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS TgSesAgnUsuario ON dbo.TbSesAgn;
CREATE TRIGGER TgSesAgnUsuario BEFORE INSERT ON dbo.TbSesAgn
    FOR EACH ROW EXECUTE FUNCTION dbo.TgSesAgnUsuario();

REVOKE ALL ON FUNCTION dbo.SpMontaAgenda(boolean, boolean, boolean, boolean, text, time, time, date) FROM PUBLIC;
REVOKE ALL ON FUNCTION dbo.SpVerificaHorario(time, time, integer, text, date) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.SpMontaAgenda(boolean, boolean, boolean, boolean, text, time, time, date) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpVerificaHorario(time, time, integer, text, date) TO "Usuarios";
