-- The monthly-fee forecast of one pass: for each month 1..12 the sums of the instalments already overdue and
-- still to fall due (a due date of today is still to fall due; "today" is the server's date), and how many
-- instalments have no amount (a failed price, or an open row already marked paid), which count in no sum.
-- The amount of each instalment is the one the financial record's grid asks for (its "Valor a Receber"): an
-- open row through FnValorParcelaAberta, without the bank fee; a written-off row from its stored parts priced
-- again; an exempt row 0. Only enrolments of the own branch, not from the history, "MP", with the record open.
--   pAno null: the regular pass of period pNumPer; a row without due date falls in the month of the period's
--              first lesson.
--   pAno given: the course line's pass for that calendar year; a row without due date takes the enrolment
--              date (SpObtemDataMat of class 1); a row with neither, or of another year, counts nowhere.
CREATE OR REPLACE FUNCTION dbo.FnPrevisaoMensalidades(pNumPer varchar, pAno integer)
RETURNS TABLE (Mes integer, Vencidas numeric, AVencer numeric, SemValor integer)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
WITH par AS (
    SELECT (SELECT p.Cod_BxaIse FROM TbParametros p LIMIT 1) AS CodBxaIse,
           (SELECT pe.Dat_PriAul FROM TbPeriodos pe WHERE pe.Num_Per = pNumPer) AS DatIni
), base AS MATERIALIZED (
    SELECT F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par, F.Cod_Bxa, F.Dat_Pgt,
           F.Dat_Ven, F.Vlr_Par, F.Per_Des, F.Flg_Mul, F.Vlr_Mul, F.VlrTarCob, F.Vlr_DebCre, F.Flg_DebCre
      FROM TbFF F
      JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Alu = F.Cod_Alu AND M.Cod_Cur = F.Cod_Cur
                        AND M.Num_Niv = F.Num_Niv AND M.Num_Tur = F.Num_Tur
     WHERE F.Num_Per = pNumPer AND btrim(M.Sgl_Uni) = FnFilialPropria() AND M.Via_HE = 'N' AND M.Flg_Mat = 'MP'
       AND M.Flg_FF = 'A'
), abertas AS MATERIALIZED (
    SELECT a.*
      FROM (SELECT DISTINCT b.Cod_Alu FROM base b WHERE b.Cod_Bxa IS NULL) k
     CROSS JOIN LATERAL FnValorParcelaAberta(pNumPer, k.Cod_Alu, true, true) a
), precos AS MATERIALIZED (
    SELECT k.Cod_Cur, k.Num_Niv, k.Num_Tur, k.Cod_Alu, k.Pla_Pgto, x.VlrPar, x.Erro
      FROM (SELECT DISTINCT b.Cod_Cur, b.Num_Niv, b.Num_Tur, b.Cod_Alu, b.Pla_Pgto FROM base b
             WHERE b.Cod_Bxa IS NOT NULL) k
     CROSS JOIN LATERAL (SELECT * FROM FnPrecoParcela(pNumPer, k.Cod_Cur, k.Num_Niv, nullif(k.Num_Tur, 0),
                                                      k.Cod_Alu, k.Pla_Pgto) OFFSET 0) x
), valores AS (
    SELECT b.Cod_Alu, b.Cod_Cur, b.Num_Niv, b.Dat_Ven,
           CASE WHEN coalesce(a.Erro, pr.Erro) = 2 THEN NULL
                WHEN b.Cod_Bxa IS NULL AND b.Dat_Pgt IS NOT NULL THEN NULL
                WHEN b.Cod_Bxa IS NULL THEN a.VlrPagar - a.VlrTarCob
                WHEN b.Cod_Bxa = par.CodBxaIse THEN 0
                ELSE coalesce(pr.VlrPar, b.Vlr_Par, 0) - round(coalesce(pr.VlrPar, b.Vlr_Par, 0) * 0.01 * coalesce(b.Per_Des, 0), 2)
                     + CASE WHEN b.Flg_Mul = 'N' THEN 0 ELSE coalesce(b.Vlr_Mul, 0) END + coalesce(b.VlrTarCob, 0)
                     + CASE WHEN b.Flg_DebCre = 'D' THEN 1 ELSE -1 END * coalesce(b.Vlr_DebCre, 0) END AS Valor
      FROM base b
     CROSS JOIN par
      LEFT JOIN abertas a
        ON b.Cod_Bxa IS NULL AND a.Cod_Alu = b.Cod_Alu AND a.Cod_Cur = b.Cod_Cur AND a.Num_Niv = b.Num_Niv
       AND a.Num_Tur = b.Num_Tur AND a.Pla_Pgto = b.Pla_Pgto AND a.Num_Par = b.Num_Par
      LEFT JOIN precos pr
        ON b.Cod_Bxa IS NOT NULL AND pr.Cod_Cur = b.Cod_Cur AND pr.Num_Niv = b.Num_Niv AND pr.Num_Tur = b.Num_Tur
       AND pr.Cod_Alu = b.Cod_Alu AND pr.Pla_Pgto = b.Pla_Pgto
), datadas AS (
    SELECT v.Valor,
           CASE WHEN v.Dat_Ven IS NOT NULL THEN v.Dat_Ven::date
                WHEN pAno IS NULL THEN (SELECT par.DatIni FROM par)
                ELSE (SELECT d.DatMat::date FROM SpObtemDataMat(pNumPer, v.Cod_Alu, v.Cod_Cur, v.Num_Niv, 1) d) END AS Venc
      FROM valores v
), contadas AS (
    SELECT d.Valor, d.Venc
      FROM datadas d
     WHERE d.Venc IS NOT NULL AND (pAno IS NULL OR extract(year FROM d.Venc) = pAno)
)
SELECT m.Mes,
       coalesce(sum(c.Valor) FILTER (WHERE c.Venc < current_date), 0),
       coalesce(sum(c.Valor) FILTER (WHERE c.Venc >= current_date), 0),
       (count(c.Venc) - count(c.Valor))::integer
  FROM generate_series(1, 12) m(Mes)
  LEFT JOIN contadas c ON extract(month FROM c.Venc) = m.Mes
 GROUP BY m.Mes
 ORDER BY m.Mes
$$;

REVOKE EXECUTE ON FUNCTION dbo.FnPrevisaoMensalidades(varchar, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.FnPrevisaoMensalidades(varchar, integer) TO "Usuarios";
