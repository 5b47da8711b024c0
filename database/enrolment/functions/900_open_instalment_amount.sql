-- The amount of each open instalment as the financial record shows it: the one rule of every area that needs
-- what a student owes (the record's grid, receipts, closing a record, refunds, controls, audits, bank files).
--
-- FnValorParcelasAbertas is the rule over a set of students (pNumPer[i], pCodAlu[i], each pair once), for a
-- statement that prices a whole batch at once; FnValorParcelaAberta is the same rule for one student of a period.
-- Every open instalment (Cod_Bxa null) of the student's enrolments of the period whose record is open
-- (Flg_FF "A"), each with its parts:
--   VlrPar, VlrInt  the instalment's price and the level's integral value (FnPrecoParcela, priced once per
--                   enrolment and plan); Erro 2 and Msg when the plan is missing in the period;
--   VlrDsc          VlrPar x Per_Des %, in cents;
--   VlrMul          none when released (Flg_Mul "N"); the period's fine (FnValorMulta, SpCalculaMulta's rule) on
--                   the net value for a late instalment after the first; else the fine the record holds;
--   VlrTarCob       the branch's bank fee (TbParametros.TaxBcoCob) when the instalment carries one;
--   VlrDebCre       the level's carried balance (TbSaldoDebCre, VlrInt x Per_DebCreAcu %, in cents) on the
--                   level's first open instalment (lowest plan and number), with its flag FlgDebCre;
--   VlrPagar        VlrPar - VlrDsc + VlrMul + VlrTarCob, plus a debit or minus a credit;
--   Num_Alt         the instalment's change counter (0 when none).
-- pComMulta and pComSaldo false leave the fine, or the balance, out (0). Plain SQL, so the planner inlines it
-- into the caller's statement: every read is by key of a student and period. The OFFSET 0 fences keep each
-- price and fine computed once per row where several columns read it, and the enrolments and instalments read
-- with the columns used only (a joined table's row would be carried whole).
DROP FUNCTION IF EXISTS dbo.FnValorParcelasAbertas(varchar[], integer[], boolean, boolean);
DROP FUNCTION IF EXISTS dbo.FnValorParcelaAberta(varchar, integer, boolean, boolean);
-- A row of the rule, a type of its own so that a caller can keep the rows it read.
DROP TYPE IF EXISTS dbo.TpValorParcela;
CREATE TYPE dbo.TpValorParcela AS (
    Num_Per varchar, Cod_Alu integer, Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint, Pla_Pgto smallint,
    Num_Par smallint, VlrPar numeric, VlrInt numeric, Erro integer, Msg text, VlrDsc numeric, VlrMul numeric,
    VlrTarCob numeric, VlrDebCre numeric, FlgDebCre char(1), VlrPagar numeric, Num_Alt integer);

CREATE FUNCTION dbo.FnValorParcelasAbertas(pNumPer varchar[], pCodAlu integer[], pComMulta boolean, pComSaldo boolean)
RETURNS SETOF dbo.TpValorParcela
LANGUAGE sql STABLE AS $$
SELECT v.Num_Per, v.Cod_Alu, v.Cod_Cur, v.Num_Niv, v.Num_Tur, v.Pla_Pgto, v.Num_Par, v.P, v.I, v.Erro, v.Msg, v.D,
       v.F, v.T, v.S, CASE WHEN v.S <> 0 THEN v.FlgS END,
       v.P - v.D + v.F + v.T + CASE WHEN v.FlgS = 'D' THEN v.S ELSE -v.S END, coalesce(v.Num_Alt, 0)
  FROM (SELECT a.*,
               CASE WHEN NOT pComMulta OR a.Flg_Mul = 'N' THEN 0
                    WHEN a.Num_Par <> 1 AND a.Atraso > 0
                         THEN dbo.FnValorMulta(a.Flg_Fxo, a.Per_Mul, a.Tip_JurMor, a.Per_JurMor, a.Num_DiaAtr,
                                               a.P - a.D, a.Atraso)
                    ELSE round(coalesce(a.Vlr_Mul, 0), 2) END AS F,
               coalesce(round(a.I * s.Per_DebCreAcu * 0.01, 2), 0) AS S, s.Flg_DebCre AS FlgS
          FROM (SELECT e.Num_Per, e.Cod_Alu, e.Cod_Cur, e.Num_Niv, e.Num_Tur, e.Pla_Pgto, f.Num_Par, f.Num_Alt,
                       f.Flg_Mul, f.Vlr_Mul, CURRENT_DATE - f.Dat_Ven::date AS Atraso, e.Flg_Fxo, e.Per_Mul,
                       e.Tip_JurMor, e.Per_JurMor, e.Num_DiaAtr, e.VlrPar AS P, e.VlrInt AS I, e.Erro,
                       e.Msg, round(e.VlrPar * 0.01 * coalesce(f.Per_Des, 0), 2) AS D,
                       CASE WHEN coalesce(f.Flg_TarCob, 'N') <> 'N' THEN coalesce(e.Tar, 0) ELSE 0 END AS T,
                       row_number() OVER (PARTITION BY e.Num_Per, e.Cod_Alu, e.Cod_Cur, e.Num_Niv
                                          ORDER BY e.Pla_Pgto, f.Num_Par, e.Num_Tur) AS Ordem
                  -- The enrolments with open instalments, each plan of them priced once, with the terms of
                  -- their period's fine; the branch's parameters read once for all.
                  FROM (SELECT k.*, p.*, t.*, round(pa.TaxBcoCob, 2) AS Tar
                          FROM unnest(pNumPer, pCodAlu) al(Num_Per, Cod_Alu)
                          LEFT JOIN (SELECT pa.Sgl_Uni, coalesce(pa.sNumPerLV, '9999/9') AS PerLV, pa.TaxBcoCob
                                       FROM dbo.TbParametros pa LIMIT 1) pa ON true
                          LEFT JOIN LATERAL (SELECT t.Flg_Fxo, t.Per_Mul, t.Tip_JurMor, t.Per_JurMor, t.Num_DiaAtr
                                               FROM dbo.TbPeriodos t
                                              WHERE pComMulta AND t.Num_Per = al.Num_Per) t ON true
                          CROSS JOIN LATERAL (SELECT m.Num_Per, m.Cod_Alu, m.Cod_Cur, m.Num_Niv, m.Num_Tur,
                                                     m.Dat_Cri
                                                FROM dbo.TbMatricula m
                                               WHERE m.Num_Per = al.Num_Per AND m.Cod_Alu = al.Cod_Alu
                                                 AND m.Flg_FF = 'A'
                                              OFFSET 0) m
                         CROSS JOIN LATERAL (SELECT DISTINCT k.Num_Per, k.Cod_Alu, k.Cod_Cur, k.Num_Niv, k.Num_Tur,
                                                    k.Pla_Pgto
                                               FROM dbo.TbFF k
                                              WHERE k.Num_Per = m.Num_Per AND k.Cod_Alu = m.Cod_Alu
                                                AND k.Cod_Cur = m.Cod_Cur AND k.Num_Niv = m.Num_Niv
                                                AND k.Num_Tur = m.Num_Tur AND k.Cod_Bxa IS NULL) k
                         -- Priced with the enrolment read above: the course-line day is its own when it has a
                         -- class and belongs to the course-line period.
                         CROSS JOIN LATERAL (SELECT * FROM dbo.FnPrecoParcelaNoDia(
                                                      k.Num_Per, k.Cod_Cur, k.Num_Niv, nullif(k.Num_Tur, 0), k.Cod_Alu,
                                                      k.Pla_Pgto, pa.Sgl_Uni,
                                                      CASE WHEN m.Num_Tur <> 0 AND m.Num_Per = pa.PerLV
                                                           THEN m.Dat_Cri::date END)
                                             OFFSET 0) p
                        OFFSET 0) e
                 CROSS JOIN LATERAL (SELECT f.Num_Par, f.Num_Alt, f.Flg_Mul, f.Vlr_Mul, f.Dat_Ven, f.Per_Des,
                                            f.Flg_TarCob
                                       FROM dbo.TbFF f
                                      WHERE f.Num_Per = e.Num_Per AND f.Cod_Alu = e.Cod_Alu AND f.Cod_Cur = e.Cod_Cur
                                        AND f.Num_Niv = e.Num_Niv AND f.Num_Tur = e.Num_Tur AND f.Pla_Pgto = e.Pla_Pgto
                                        AND f.Cod_Bxa IS NULL
                                     OFFSET 0) f
                OFFSET 0) a
          LEFT JOIN LATERAL (SELECT s.Per_DebCreAcu, s.Flg_DebCre FROM dbo.TbSaldoDebCre s
                              WHERE pComSaldo AND a.Ordem = 1 AND s.Num_Per = a.Num_Per AND s.Cod_Alu = a.Cod_Alu
                                AND s.Cod_Cur = a.Cod_Cur AND s.Num_Niv = a.Num_Niv
                             LIMIT 1) s ON true
        OFFSET 0) v
$$;

CREATE FUNCTION dbo.FnValorParcelaAberta(pNumPer varchar, pCodAlu integer, pComMulta boolean, pComSaldo boolean)
RETURNS SETOF dbo.TpValorParcela
LANGUAGE sql STABLE AS $$
SELECT * FROM dbo.FnValorParcelasAbertas(ARRAY[pNumPer], ARRAY[pCodAlu], pComMulta, pComSaldo)
$$;
