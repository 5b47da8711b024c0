-- The discount of an open instalment (TbFF.Per_Des) is derived here, in the transaction that changes what
-- justifies it: the enrolment's scholarship proofs (TbFCB, oldest first by Dat_Cri) and, on instalments marked
-- Flg_DesCPB "S", the student's share in his relatives' chain of the own branch (TbCPB.Per_Des). Discounts
-- compound as the monthly-fee table compounds them (10 and 10 give 19,00), rounded to cents at each step and
-- capped at 100. Written-off instalments keep what they were paid with.

CREATE OR REPLACE FUNCTION dbo.FnCompoeDescontos(pDescontos numeric[])
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vTot numeric := 0;
    d numeric;
BEGIN
    FOREACH d IN ARRAY coalesce(pDescontos, '{}') LOOP
        vTot := round((1 - ((100 - least(greatest(coalesce(d, 0), 0), 100)) * 0.01) * ((100 - vTot) * 0.01)) * 100, 2);
    END LOOP;
    RETURN least(vTot, 100);
END
$$;

-- Re-derives the discount of the student's open instalments in the period, of one enrolment when the course,
-- level and class are given (null: all of them). Rows whose discount is already right are not written.
DROP FUNCTION IF EXISTS dbo.FnAplicaDescontoFF(varchar, integer, integer, integer, integer);
CREATE FUNCTION dbo.FnAplicaDescontoFF(pNumPer varchar, pCodAlu integer, pCodCur integer DEFAULT NULL,
                                       pNumNiv integer DEFAULT NULL, pNumTur integer DEFAULT NULL)
RETURNS void
LANGUAGE sql
SET search_path = dbo, public, pg_temp
AS $$
WITH Devido AS (
    SELECT f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par,
           FnCompoeDescontos(
               ARRAY(SELECT b.Per_FCB FROM TbFCB b
                      WHERE b.Num_Per = f.Num_Per AND b.Cod_Cur = f.Cod_Cur AND b.Num_Niv = f.Num_Niv
                        AND b.Num_Tur = f.Num_Tur AND b.Cod_Alu = f.Cod_Alu
                      ORDER BY b.Dat_Cri, b.Cod_TipBol)
               || CASE WHEN f.Flg_DesCPB = 'S'
                       THEN ARRAY(SELECT c.Per_Des FROM TbCPB c
                                   WHERE c.Num_Per = f.Num_Per AND c.Cod_Alu = f.Cod_Alu
                                     AND btrim(c.Sgl_Uni) = FnFilialPropria())
                       ELSE '{}'::numeric[] END) AS Per
      FROM TbFF f
     WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Bxa IS NULL
       AND (pCodCur IS NULL OR (f.Cod_Cur = pCodCur AND f.Num_Niv = pNumNiv AND f.Num_Tur = pNumTur)))
UPDATE TbFF f
   SET Per_Des = d.Per
  FROM Devido d
 WHERE f.Num_Per = d.Num_Per AND f.Cod_Alu = d.Cod_Alu AND f.Cod_Cur = d.Cod_Cur AND f.Num_Niv = d.Num_Niv
   AND f.Num_Tur = d.Num_Tur AND f.Pla_Pgto = d.Pla_Pgto AND f.Num_Par = d.Num_Par AND f.Cod_Bxa IS NULL
   AND f.Per_Des IS DISTINCT FROM d.Per
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnAplicaDescontoFF(varchar, integer, integer, integer, integer) FROM PUBLIC;

-- A proof saved, changed, moved or deleted re-derives the instalments of the enrolments it touches.
CREATE OR REPLACE FUNCTION dbo.TgDescontoFCB()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        PERFORM FnAplicaDescontoFF(OLD.Num_Per, OLD.Cod_Alu, OLD.Cod_Cur, OLD.Num_Niv, OLD.Num_Tur);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        PERFORM FnAplicaDescontoFF(NEW.Num_Per, NEW.Cod_Alu, NEW.Cod_Cur, NEW.Num_Niv, NEW.Num_Tur);
    END IF;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS TgDescontoFCB ON dbo.TbFCB;
CREATE TRIGGER TgDescontoFCB AFTER INSERT OR UPDATE OR DELETE ON dbo.TbFCB
    FOR EACH ROW EXECUTE FUNCTION dbo.TgDescontoFCB();

-- A member's share changed, or a member entered or left: his marked instalments follow.
CREATE OR REPLACE FUNCTION dbo.TgDescontoCPB()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF TG_OP <> 'INSERT' AND OLD.Cod_Alu IS NOT NULL THEN
        PERFORM FnAplicaDescontoFF(OLD.Num_Per, OLD.Cod_Alu);
    END IF;
    IF TG_OP <> 'DELETE' AND NEW.Cod_Alu IS NOT NULL
       AND (TG_OP = 'INSERT' OR (OLD.Num_Per, OLD.Cod_Alu) IS DISTINCT FROM (NEW.Num_Per, NEW.Cod_Alu)
            OR OLD.Per_Des IS DISTINCT FROM NEW.Per_Des) THEN
        PERFORM FnAplicaDescontoFF(NEW.Num_Per, NEW.Cod_Alu);
    END IF;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS TgDescontoCPB ON dbo.TbCPB;
CREATE TRIGGER TgDescontoCPB AFTER INSERT OR DELETE OR UPDATE OF Num_Per, Cod_Alu, Per_Des, Sgl_Uni ON dbo.TbCPB
    FOR EACH ROW EXECUTE FUNCTION dbo.TgDescontoCPB();

-- The financial record's repair: the student's open instalments of the period derived again (a discount that
-- no proof or chain share supports any more goes).
DROP FUNCTION IF EXISTS dbo.SpRecalculaDescontoFF(varchar, integer);
CREATE FUNCTION dbo.SpRecalculaDescontoFF(pNumPer varchar, pCodAlu integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    PERFORM FnAplicaDescontoFF(pNumPer, pCodAlu);
END
$$;

-- Saves the proof of an enrolment and scholarship type: one upsert by that key with the server's date and
-- clock and the connected user. Novo tells whether the proof did not exist.
DROP FUNCTION IF EXISTS dbo.SpGravaFCB(varchar, integer, integer, integer, integer, integer, numeric, varchar);
CREATE FUNCTION dbo.SpGravaFCB(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer, pCodAlu integer,
                               pCodTipBol integer, pPerFCB numeric, pNomEmpEsc varchar)
RETURNS TABLE (Novo boolean)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeDireito('MitOpeFCB', 'Usuário sem direito de operar a FCB.');
    PERFORM ExigeCabeNaColuna('Percentual da Bolsa Inválido !', 'dbo.TbFCB', 'Per_FCB', pPerFCB);
    IF pPerFCB IS NULL OR pPerFCB <= 0 THEN
        RAISE EXCEPTION 'Valor deve ser maior que zero.' USING ERRCODE = 'check_violation';
    END IF;
    IF pPerFCB > 100 THEN
        RAISE EXCEPTION 'Percentual da Bolsa Inválido !' USING ERRCODE = 'check_violation';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbMatricula m
                    WHERE m.Num_Per = pNumPer AND m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv AND m.Num_Tur = pNumTur
                      AND m.Cod_Alu = pCodAlu) THEN
        RAISE EXCEPTION 'Matrícula do aluno não encontrada nesta turma.' USING ERRCODE = 'foreign_key_violation';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM TbTipBolsa t WHERE t.Num_Per = pNumPer AND t.Cod_TipBol = pCodTipBol) THEN
        RAISE EXCEPTION 'Tipo de bolsa não cadastrado no período.' USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN QUERY
    INSERT INTO TbFCB AS b (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Dat_FCB, Per_FCB, Cod_Usu,
                            Dat_Cri, Num_Alt, Nom_EmpEsc)
    VALUES (pNumPer, pCodCur, pNumNiv, pNumTur, pCodAlu, pCodTipBol, current_date, pPerFCB, UsuarioConectado(),
            date_trunc('second', clock_timestamp()), 0, upper(left(btrim(pNomEmpEsc), 40)))
    ON CONFLICT (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol) DO UPDATE
       SET Dat_FCB = EXCLUDED.Dat_FCB, Per_FCB = EXCLUDED.Per_FCB, Cod_Usu = EXCLUDED.Cod_Usu,
           Dat_Cri = EXCLUDED.Dat_Cri, Num_Alt = coalesce(b.Num_Alt, 0) + 1, Nom_EmpEsc = EXCLUDED.Nom_EmpEsc
    RETURNING b.xmax = 0;
END
$$;

DROP FUNCTION IF EXISTS dbo.SpExcluiFCB(varchar, integer, integer, integer, integer, integer);
CREATE FUNCTION dbo.SpExcluiFCB(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer, pCodAlu integer,
                                pCodTipBol integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeDireito('MitOpeFCB', 'Usuário sem direito de operar a FCB.');
    DELETE FROM TbFCB b
     WHERE b.Num_Per = pNumPer AND b.Cod_Cur = pCodCur AND b.Num_Niv = pNumNiv AND b.Num_Tur = pNumTur
       AND b.Cod_Alu = pCodAlu AND b.Cod_TipBol = pCodTipBol;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'FCB não encontrada.' USING ERRCODE = 'no_data_found';
    END IF;
END
$$;

GRANT EXECUTE ON FUNCTION dbo.SpRecalculaDescontoFF(varchar, integer) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpGravaFCB(varchar, integer, integer, integer, integer, integer, numeric, varchar)
    TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpExcluiFCB(varchar, integer, integer, integer, integer, integer) TO "Usuarios";
