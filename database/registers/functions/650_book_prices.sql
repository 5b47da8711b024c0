-- Book and product prices: the set product of each level, the price calculation of the book report, the
-- readjustment of every book price, and the refusal to delete what documents or the stock name.

-- Whether an issued document or the stock names a product: such a product is kept, never deleted.
CREATE OR REPLACE FUNCTION dbo.ProdutoEmUso(p_cod_prd varchar)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM TbProdutosNFEmi WHERE Cod_Prd = p_cod_prd)
        OR EXISTS (SELECT 1 FROM TbMovEtq WHERE Cod_Prd = p_cod_prd)
        OR EXISTS (SELECT 1 FROM TbSaldoEtq WHERE Cod_Prd = p_cod_prd)
        OR EXISTS (SELECT 1 FROM TbSaldoBCX WHERE Cod_Prd = p_cod_prd)
        OR EXISTS (SELECT 1 FROM TbSaldoPro WHERE Cod_Prd = p_cod_prd)
$$;

-- The set rule of one level: with two or more active books that belong to the set, the set product exists
-- (type "C", Flg_Cjt "M", code course-level-"C") at their summed price, active; with fewer it is deleted, or
-- kept inactive at 0 when a document or the stock names it. The set is found by course, level and type, so
-- course 1 level 23 and course 12 level 3 never share one.
CREATE OR REPLACE FUNCTION dbo.AjustaConjunto(p_cod_cur smallint, p_num_niv smallint)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_qtd integer;
    v_soma numeric(12,2);
    v_cod_ori char(1);
    v_cod_sittrb char(1);
    v_conjunto varchar(9);
BEGIN
    IF p_cod_cur IS NULL OR p_num_niv IS NULL THEN
        RETURN;
    END IF;
    SELECT count(*), COALESCE(sum(Prc_Vis), 0) INTO v_qtd, v_soma
      FROM TbProdutos
     WHERE Flg_TipPrd = 'L' AND Flg_Cjt = 'C' AND Flg_Sit = 'A' AND Cod_Cur = p_cod_cur AND Num_Niv = p_num_niv;
    SELECT Cod_Prd INTO v_conjunto
      FROM TbProdutos
     WHERE Flg_TipPrd = 'C' AND Cod_Cur = p_cod_cur AND Num_Niv = p_num_niv
     ORDER BY Cod_Prd LIMIT 1
       FOR UPDATE;

    IF v_qtd >= 2 THEN
        IF v_conjunto IS NULL THEN
            SELECT Cod_Ori, Cod_SitTrb INTO v_cod_ori, v_cod_sittrb
              FROM TbProdutos
             WHERE Flg_TipPrd = 'L' AND Flg_Cjt = 'C' AND Flg_Sit = 'A' AND Cod_Cur = p_cod_cur AND Num_Niv = p_num_niv
             ORDER BY Cod_Prd LIMIT 1;
            INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Cod_Ori,
                                    Cod_SitTrb, Flg_Sit)
            SELECT p_cod_cur || '-' || p_num_niv || 'C', p_cod_cur, p_num_niv, left('CONJUNTO ' || n.Sgl_Niv, 40),
                   v_soma, 'C', 'M', v_cod_ori, v_cod_sittrb, 'A'
              FROM TbNiveis n
             WHERE n.Cod_Cur = p_cod_cur AND n.Num_Niv = p_num_niv;
        ELSE
            UPDATE TbProdutos SET Prc_Vis = v_soma, Flg_Sit = 'A'
             WHERE Cod_Prd = v_conjunto AND (Prc_Vis IS DISTINCT FROM v_soma OR Flg_Sit IS DISTINCT FROM 'A');
        END IF;
    ELSIF v_conjunto IS NOT NULL THEN
        IF ProdutoEmUso(v_conjunto) THEN
            UPDATE TbProdutos SET Prc_Vis = 0, Flg_Sit = 'I'
             WHERE Cod_Prd = v_conjunto AND (Prc_Vis <> 0 OR Flg_Sit IS DISTINCT FROM 'I');
        ELSE
            DELETE FROM TbProdutos WHERE Cod_Prd = v_conjunto;
        END IF;
    END IF;
END
$$;

-- Every book saved, changed or deleted keeps the set of its level (and of its former level) in step.
CREATE OR REPLACE FUNCTION dbo.TgConjuntoLivros()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') AND OLD.Flg_TipPrd = 'L' THEN
        PERFORM AjustaConjunto(OLD.Cod_Cur, OLD.Num_Niv);
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') AND NEW.Flg_TipPrd = 'L'
       AND (TG_OP = 'INSERT' OR OLD.Flg_TipPrd <> 'L'
            OR NEW.Cod_Cur IS DISTINCT FROM OLD.Cod_Cur OR NEW.Num_Niv IS DISTINCT FROM OLD.Num_Niv) THEN
        PERFORM AjustaConjunto(NEW.Cod_Cur, NEW.Num_Niv);
    END IF;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS TgConjuntoLivros ON dbo.TbProdutos;
CREATE TRIGGER TgConjuntoLivros AFTER INSERT OR UPDATE OR DELETE ON dbo.TbProdutos
    FOR EACH ROW EXECUTE FUNCTION dbo.TgConjuntoLivros();

-- A product that a document or the stock names is not deleted.
CREATE OR REPLACE FUNCTION dbo.TgDelProdutos()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF ProdutoEmUso(OLD.Cod_Prd) THEN
        RAISE EXCEPTION 'Produto % consta de notas fiscais ou do estoque; não pode ser excluído. Torne-o inativo.',
            OLD.Cod_Prd USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN OLD;
END
$$;
DROP TRIGGER IF EXISTS TgDelProdutos ON dbo.TbProdutos;
CREATE TRIGGER TgDelProdutos BEFORE DELETE ON dbo.TbProdutos
    FOR EACH ROW EXECUTE FUNCTION dbo.TgDelProdutos();

-- The set rule over every level that has set books or a set product, and the deletion of orphan sets.
CREATE OR REPLACE FUNCTION dbo.SpRecalculaConjuntos()
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    r record;
BEGIN
    PERFORM ExigeUsuarioAtivo();
    FOR r IN SELECT DISTINCT Cod_Cur, Num_Niv
               FROM TbProdutos
              WHERE (Flg_TipPrd = 'L' AND Flg_Cjt = 'C') OR Flg_TipPrd = 'C'
              ORDER BY Cod_Cur, Num_Niv LOOP
        PERFORM AjustaConjunto(r.Cod_Cur, r.Num_Niv);
    END LOOP;
END
$$;

-- Prices of a book for the book report, from its cash price and the branch's sale variables: the credit
-- price adds Acr_VndPrz %; a set (Flg_Cjt "M") takes Des_Cjt % off both; two instalments halve the (net)
-- credit price; of three the later two are a third in cents and the first takes the remainder. Plain SQL, so a
-- list that prices its rows through it (a receipt's basket, the book lists) has it inlined into its own plan.
DROP FUNCTION IF EXISTS dbo.SpCalculaLivro(varchar, numeric);
CREATE FUNCTION dbo.SpCalculaLivro(pFlgCjt varchar, pPrcVis numeric)
RETURNS TABLE (VlrPrcVisCjt numeric, VlrPrcPrzCjt numeric, VlrDesPrcCjtVis numeric, VlrDesPrcCjtPrz numeric,
               nVlrCjtPla1 numeric, VlrPrcPrzCjtDes numeric, nVlrCjtPla2 numeric, nVlrCjtPla3Par2 numeric,
               nVlrCjtPla3Par1 numeric, VlrPrcPrz numeric, Erro integer)
LANGUAGE sql STABLE
AS $$
    SELECT D.Vis, D.Prz, D.DesVis, D.DesPrz, D.Vis - D.DesVis, D.Liquido, round(D.Liquido / 2, 2),
           trunc(D.Liquido / 3, 2), D.Liquido - 2 * trunc(D.Liquido / 3, 2), D.Prz, 0
      FROM (SELECT V.Vis, V.Prz, round(V.Vis * V.Des / 100, 2) AS DesVis, round(V.Prz * V.Des / 100, 2) AS DesPrz,
                   V.Prz - round(V.Prz * V.Des / 100, 2) AS Liquido
              FROM (SELECT P.Vis, round(P.Vis * (1 + P.Acr / 100), 2) AS Prz, P.Des
                      FROM (SELECT round(coalesce(pPrcVis, 0), 2) AS Vis, coalesce(T.Acr_VndPrz, 0) AS Acr,
                                   CASE WHEN pFlgCjt = 'M' THEN coalesce(T.Des_Cjt, 0) ELSE 0 END AS Des
                              FROM (SELECT 1) U
                              LEFT JOIN (SELECT Acr_VndPrz, Des_Cjt FROM dbo.TbParametros LIMIT 1) T ON true) P) V) D
     -- A price that is not a finite number is refused (the check runs only for such a price).
     WHERE pPrcVis IS NULL OR pPrcVis NOT IN ('NaN', 'Infinity', '-Infinity')
        OR dbo.ExigeValoresFinitos('Preço inválido.', pPrcVis) IS NOT NULL
$$;

-- Every book price raised ("A") or reduced ("R") by the percentage, in cents, then the set rule; one
-- transaction, so a refusal changes no price.
DROP FUNCTION IF EXISTS dbo.SpReajusteLivros(numeric, varchar);
CREATE OR REPLACE FUNCTION dbo.SpReajusteLivros(pPerReaj numeric, pTipo varchar)
RETURNS integer
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    v_fator numeric;
    v_qtd integer;
BEGIN
    PERFORM ExigeUsuarioAtivo();
    PERFORM ExigeValoresFinitos('Percentual de Reajuste Inválido !', pPerReaj);
    IF pPerReaj IS NULL OR pPerReaj <= 0 OR pTipo IS NULL OR pTipo NOT IN ('A', 'R')
       OR (pTipo = 'R' AND pPerReaj >= 100) THEN
        RAISE EXCEPTION 'Percentual de Reajuste Inválido !' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    v_fator := CASE pTipo WHEN 'A' THEN 1 + pPerReaj / 100 ELSE 1 - pPerReaj / 100 END;
    PERFORM ExigeCabeNaColuna('Percentual de Reajuste Inválido !', 'dbo.TbProdutos', 'Prc_Vis',
                              (SELECT max(round(P.Prc_Vis * v_fator, 2)) FROM TbProdutos P WHERE P.Flg_TipPrd = 'L'));
    UPDATE TbProdutos SET Prc_Vis = round(Prc_Vis * v_fator, 2) WHERE Flg_TipPrd = 'L';
    GET DIAGNOSTICS v_qtd = ROW_COUNT;
    PERFORM SpRecalculaConjuntos();
    RETURN v_qtd;
END
$$;
