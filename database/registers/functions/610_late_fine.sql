-- The late-payment fine of a value paid pAtraso days late under the period's terms (TbPeriodos): the one
-- source of the instalment grid, the receipts and the printed terms.
-- N = Num_DiaAtr days per step (30 when not given), n = whole steps of delay. The fine is Per_Mul percent of
-- the value, once (Flg_Fxo "F" or not given) or compounded max(n, 1) times ("S"); the default interest adds
-- Per_JurMor percent per step, simple for Tip_JurMor "S", compound otherwise. Rounded to cents once, at the end.
-- FnValorMulta is the rule on the period's terms given (none given: no fine), plain SQL that the planner inlines, so
-- that a statement pricing many instalments reads each period's terms once rather than once per instalment;
-- SpCalculaMulta reads the terms of period pNumPer (none registered: no fine).
DROP FUNCTION IF EXISTS dbo.SpCalculaMulta(varchar, numeric, integer);
DROP FUNCTION IF EXISTS dbo.FnValorMulta(char, numeric, char, numeric, smallint, numeric, integer);
DROP FUNCTION IF EXISTS dbo.FnPassosAtraso(integer, smallint);
-- n, the whole steps of pNumDiaAtr days (30 when not given) in pAtraso days.
CREATE FUNCTION dbo.FnPassosAtraso(pAtraso integer, pNumDiaAtr smallint)
RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
SELECT (pAtraso / CASE WHEN pNumDiaAtr >= 1 THEN pNumDiaAtr ELSE 30 END)::numeric
$$;
CREATE FUNCTION dbo.FnValorMulta(pFlgFxo char, pPerMul numeric, pTipJurMor char, pPerJurMor numeric,
                                 pNumDiaAtr smallint, pVlrPar numeric, pAtraso integer)
RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN pAtraso > 0 AND pVlrPar > 0 THEN round(
             CASE WHEN pFlgFxo = 'S'
                  THEN pVlrPar * (power(1 + coalesce(pPerMul, 0) / 100,
                                        greatest(dbo.FnPassosAtraso(pAtraso, pNumDiaAtr), 1)) - 1)
                  ELSE pVlrPar * coalesce(pPerMul, 0) / 100 END
           + CASE WHEN pTipJurMor = 'S'
                  THEN pVlrPar * coalesce(pPerJurMor, 0) / 100 * dbo.FnPassosAtraso(pAtraso, pNumDiaAtr)
                  ELSE pVlrPar * (power(1 + coalesce(pPerJurMor, 0) / 100, dbo.FnPassosAtraso(pAtraso, pNumDiaAtr))
                                  - 1) END, 2)
       ELSE 0 END
$$;
CREATE FUNCTION dbo.SpCalculaMulta(pNumPer varchar, pVlrPar numeric, pAtraso integer)
RETURNS TABLE (VlrMul numeric)
LANGUAGE sql STABLE AS $$
SELECT coalesce((SELECT dbo.FnValorMulta(p.Flg_Fxo, p.Per_Mul, p.Tip_JurMor, p.Per_JurMor, p.Num_DiaAtr, pVlrPar,
                                         pAtraso)
                   FROM dbo.TbPeriodos p
                  WHERE p.Num_Per = pNumPer AND pAtraso > 0 AND pVlrPar > 0), 0)
$$;
