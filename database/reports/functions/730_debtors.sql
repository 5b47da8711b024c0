-- The debtor control: which instalments are overdue for a limit date, and what the branch has to receive in
-- open monthly instalments up to that date.

-- Whether an instalment is overdue for the limit date: not written off, not fully discounted, and either due
-- before the limit or the first instalment, which is paid at enrolment whatever its due date. The one rule of
-- the debtor list, its instalment grid, its report and the open debt. Plain SQL so that it is inlined into the
-- caller's statement; a discount never given counts as none.
DROP FUNCTION IF EXISTS dbo.FnParcelaEmAtraso(integer, timestamp, integer, numeric, date);
CREATE FUNCTION dbo.FnParcelaEmAtraso(pNumPar integer, pDatVen timestamp, pCodBxa integer, pPerDes numeric,
                                      pLimite date)
RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
SELECT pCodBxa IS NULL AND coalesce(pPerDes, 0) < 100
       AND (pNumPar = 1 OR coalesce(pDatVen::date < pLimite, false))
$$;

-- The open debt of the branch's full enrolments of a period up to a limit date: one row per instalment number
-- with the amount due (price less discount, plus the fine for the days late by the server's date; none for the
-- first instalment, for one not yet due, or for a released fine) and the count of instalments, then one row
-- per instalment that could not be priced (Msg filled, amount and count null), which is counted nowhere.
-- Each amount is the financial record's own (FnValorParcelaAberta), so the sums are the grid's.
DROP FUNCTION IF EXISTS dbo.SpMensalidadesDevidas(varchar, date, varchar);
CREATE FUNCTION dbo.SpMensalidadesDevidas(NumPer varchar, DatVen date, SglUni varchar)
RETURNS TABLE (Num_Par integer, Vlr_Dev numeric, Qtd_Par integer, Cod_Cur integer, Num_Niv integer,
               Num_Tur integer, Cod_Alu integer, Pla_Pgto integer, Msg text)
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitCADAluDev']::varchar[], 'Usuário sem permissão para este controle.');
    IF btrim(SglUni) IS DISTINCT FROM FnFilialPropria() THEN
        RAISE EXCEPTION 'Só a filial do sistema pode ser consultada.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN QUERY
    -- Not materialised: the join back from each student's amounts reaches the instalments by their key.
    WITH abertas AS NOT MATERIALIZED (
        SELECT f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par,
               CURRENT_DATE - f.Dat_Ven::date AS Atraso
          FROM TbFF f
          JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Cur = f.Cod_Cur AND m.Num_Niv = f.Num_Niv
                            AND m.Num_Tur = f.Num_Tur AND m.Cod_Alu = f.Cod_Alu
         WHERE f.Num_Per = NumPer AND FnParcelaEmAtraso(f.Num_Par, f.Dat_Ven, f.Cod_Bxa, f.Per_Des, DatVen)
           AND m.Via_HE = 'N' AND btrim(m.Sgl_Uni) = btrim(SglUni) AND btrim(m.Flg_Mat) = 'MP'
           AND m.Flg_FF = 'A'),
    valores AS (
        SELECT a.*, v.Erro,
               coalesce(v.Msg, 'Preço do nível não encontrado para o período.') AS Falha,
               v.VlrPar - v.VlrDsc + CASE WHEN a.Num_Par <> 1 AND a.Atraso > 0 THEN v.VlrMul ELSE 0 END AS Vlr
          FROM (SELECT DISTINCT x.Cod_Alu FROM abertas x) s
         CROSS JOIN LATERAL FnValorParcelaAberta(NumPer, s.Cod_Alu, true, false) v
          JOIN abertas a ON a.Cod_Alu = v.Cod_Alu AND a.Cod_Cur = v.Cod_Cur AND a.Num_Niv = v.Num_Niv
                        AND a.Num_Tur = v.Num_Tur AND a.Pla_Pgto = v.Pla_Pgto AND a.Num_Par = v.Num_Par)
    SELECT t.Num_Par, t.Vlr_Dev, t.Qtd_Par, t.Cod_Cur, t.Num_Niv, t.Num_Tur, t.Cod_Alu, t.Pla_Pgto, t.Msg
      FROM (SELECT x.Num_Par::integer, sum(x.Vlr) AS Vlr_Dev, count(*)::integer AS Qtd_Par, NULL::integer AS Cod_Cur,
                   NULL::integer AS Num_Niv, NULL::integer AS Num_Tur, NULL::integer AS Cod_Alu,
                   NULL::integer AS Pla_Pgto, NULL::text AS Msg
              FROM valores x WHERE x.Erro = 0 GROUP BY x.Num_Par
            UNION ALL
            SELECT x.Num_Par, NULL, NULL, x.Cod_Cur, x.Num_Niv, x.Num_Tur, x.Cod_Alu, x.Pla_Pgto, x.Falha
              FROM valores x WHERE x.Erro <> 0) t
     ORDER BY t.Msg IS NOT NULL, t.Num_Par, t.Cod_Cur, t.Num_Niv, t.Num_Tur, t.Cod_Alu, t.Pla_Pgto;
END
$$;
