-- The cash audit: the financial analysis of one kind of cash operation and the deletion of an operator's
-- difference history.

-- Totals by account of the movements of one operation type (pTipOpe) in the bulletins of the branch's CCFs
-- dated from pDatIni to pDatFim (whole days), with a "Total" row, ordered by the first column. The accounts are
-- the operation's non-empty debit and credit accounts (Flg_Mtz "N": the branch's accounting code, a point and
-- the account), each named from the branch's chart (its own row, else the first whose account up to a "-" is
-- it); a movement counts under the account equal to its own account up to its first "-". One statement on the
-- caller's connection: two analyses never share anything. Planned for the dates of each call: a whole history is
-- read in one pass and hashed, a month through the days' CCFs.
DROP FUNCTION IF EXISTS dbo.FnAnaliseFinanceira(varchar, varchar, date, date);
CREATE FUNCTION dbo.FnAnaliseFinanceira(pTipOpe varchar, pSglUni varchar, pDatIni date, pDatFim date)
RETURNS TABLE (Num_Cnt varchar, Nom_Cnt varchar, Tot_Cre numeric, Tot_Deb numeric, Saldo numeric)
LANGUAGE plpgsql STABLE
SET search_path = dbo, public, pg_temp
SET plan_cache_mode = force_custom_plan
AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH Contas AS (
        SELECT DISTINCT CASE WHEN coalesce(O.Flg_Mtz, 'S') = 'S' THEN C.Conta
                             ELSE btrim(U.Cod_Cnt) || '.' || C.Conta END AS Num_Cnt
          FROM TbOpeCaixa O
         CROSS JOIN LATERAL (VALUES (O.Num_CntCre), (O.Num_CntDeb)) AS C(Conta)
          LEFT JOIN TbUnidades U ON U.Sgl_Uni = pSglUni
         WHERE O.Tip_Ope = pTipOpe AND NULLIF(btrim(C.Conta), '') IS NOT NULL),
    -- The movements summed by account first, the accounts named after: every movement is read once.
    Movimentos AS (
        SELECT split_part(M.Num_Cnt, '-', 1) AS Num_Cnt, sum(M.Vlr_Cre) AS Tot_Cre, sum(M.Vlr_Deb) AS Tot_Deb
          FROM TbCCF C
          JOIN TbBCX B ON B.Sgl_Uni = C.Sgl_Uni AND B.Num_CCF = C.Num_CCF
          JOIN TbMovBcx M ON M.Sgl_Uni = B.Sgl_Uni AND M.Num_BCX = B.Num_BCX
         WHERE C.Sgl_Uni = pSglUni AND C.Dat_CCF >= pDatIni AND C.Dat_CCF < pDatFim + 1
           AND split_part(M.Num_Cnt, '-', 1) IN (SELECT A.Num_Cnt FROM Contas A)
         GROUP BY 1),
    Somas AS (
        SELECT S.Num_Cnt,
               (SELECT P.Nom_Cnt FROM TbPlaConta P
                 WHERE P.Sgl_Uni = pSglUni AND split_part(P.Num_Cnt, '-', 1) = S.Num_Cnt
                 ORDER BY P.Num_Cnt <> S.Num_Cnt, P.Num_Cnt LIMIT 1) AS Nom_Cnt,
               coalesce(S.Tot_Cre, 0) AS Tot_Cre, coalesce(S.Tot_Deb, 0) AS Tot_Deb
          FROM Movimentos S)
    SELECT R.Num_Cnt, R.Nom_Cnt, R.Tot_Cre, R.Tot_Deb, R.Tot_Cre - R.Tot_Deb
      FROM (SELECT S.Num_Cnt::varchar, S.Nom_Cnt::varchar, S.Tot_Cre, S.Tot_Deb FROM Somas S
            UNION ALL
            SELECT 'Total', NULL, sum(S.Tot_Cre), sum(S.Tot_Deb) FROM Somas S HAVING count(*) > 0) R
     ORDER BY R.Num_Cnt;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.FnAnaliseFinanceira(varchar, varchar, date, date) TO "Usuarios";

-- Deletes the cash differences of the bulletins of one operator in the own branch; the number deleted. Only for
-- a holder of the history screen's deletion right.
CREATE OR REPLACE FUNCTION dbo.SpDelHistDifCaixa(pSglUni varchar, pCodUsuOpe integer)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vApagadas integer;
BEGIN
    PERFORM ExigeDireito('MitApgHisOpe', 'Usuário sem permissão para apagar o histórico dos operadores.');
    PERFORM ExigeFilialPropria(pSglUni);
    DELETE FROM TbHistDifCaixa H
     USING TbBCX B
     WHERE H.Sgl_Uni = pSglUni AND B.Sgl_Uni = H.Sgl_Uni AND B.Num_BCX = H.Num_BCX AND B.Cod_Usu = pCodUsuOpe;
    GET DIAGNOSTICS vApagadas = ROW_COUNT;
    RETURN vApagadas;
END
$$;
GRANT EXECUTE ON FUNCTION dbo.SpDelHistDifCaixa(varchar, integer) TO "Usuarios";
