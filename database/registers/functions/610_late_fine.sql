-- The late-payment fine of a value paid pAtraso days late under the period's terms (TbPeriodos): the one
-- source of the instalment grid, the receipts and the printed terms.
-- N = Num_DiaAtr days per step (30 when not given), n = whole steps of delay. The fine is Per_Mul percent of
-- the value, once (Flg_Fxo "F" or not given) or compounded max(n, 1) times ("S"); the default interest adds
-- Per_JurMor percent per step, simple for Tip_JurMor "S", compound otherwise. Rounded to cents once, at the end.
DROP FUNCTION IF EXISTS dbo.SpCalculaMulta(varchar, numeric, integer);
CREATE FUNCTION dbo.SpCalculaMulta(pNumPer varchar, pVlrPar numeric, pAtraso integer)
RETURNS TABLE (VlrMul numeric)
LANGUAGE sql STABLE AS $$
SELECT coalesce((
    SELECT round(
             CASE WHEN p.Flg_Fxo = 'S'
                  THEN pVlrPar * (power(1 + coalesce(p.Per_Mul, 0) / 100, greatest(s.n, 1)) - 1)
                  ELSE pVlrPar * coalesce(p.Per_Mul, 0) / 100 END
           + CASE WHEN p.Tip_JurMor = 'S'
                  THEN pVlrPar * coalesce(p.Per_JurMor, 0) / 100 * s.n
                  ELSE pVlrPar * (power(1 + coalesce(p.Per_JurMor, 0) / 100, s.n) - 1) END, 2)
      FROM dbo.TbPeriodos p
     CROSS JOIN LATERAL (
        SELECT (pAtraso / CASE WHEN p.Num_DiaAtr >= 1 THEN p.Num_DiaAtr ELSE 30 END)::numeric AS n) s
     WHERE p.Num_Per = pNumPer AND pAtraso > 0 AND pVlrPar > 0), 0)
$$;
