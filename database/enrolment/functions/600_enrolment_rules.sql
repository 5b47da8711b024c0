-- Instalments and free places of enrolments.
--
-- SpGeraFF writes the instalments of one enrolment in one statement: 1..plan, instalment 1 without due date
-- (paid at enrolment), the others dated from the chosen set of TbDatVen. Courses of the Lirvane line ("F") get
-- no due dates: the enrolment step writes them from the dates chosen in the monthly-fee table.
-- Errors raise and abort the caller's statement, so nothing is half-written; Erro is 0 whenever it returns.
-- Program users neither insert nor delete instalments: the writers below run as the owner, each with its checks.
-- The work of SpGeraFF for a course type already known: one INSERT, then a missing due date raises (which
-- undoes the insert with the statement).
DROP FUNCTION IF EXISTS dbo.FnGeraFF(varchar, integer, integer, integer, integer, integer, varchar, boolean);
CREATE FUNCTION dbo.FnGeraFF(pNumPer varchar, pCodAlu integer, pCodCur integer, pNumNiv integer, pNumTur integer,
                             pPlaPgto integer, pFlgDatVen varchar, pLirvane boolean)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    vFalta integer;
BEGIN
    WITH gravadas AS (
        INSERT INTO dbo.TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Per_Des, Dat_Ven)
        SELECT pNumPer, pCodAlu, pCodCur, pNumNiv, pNumTur, pPlaPgto, n, 0,
               CASE WHEN n > 1 AND NOT pLirvane THEN
                    CASE btrim(coalesce(pFlgDatVen, 'PA'))
                         WHEN 'A1' THEN d.Dat_Alt1 WHEN 'A2' THEN d.Dat_Alt2 WHEN 'A3' THEN d.Dat_Alt3
                         WHEN 'A4' THEN d.Dat_Alt4 ELSE d.Dat_Ven END END
          FROM generate_series(1, coalesce(pPlaPgto, 0)) n
          LEFT JOIN dbo.TbDatVen d ON d.Num_Per = pNumPer AND d.Pla_Pgto = pPlaPgto AND d.Num_Par = n
        RETURNING Num_Par, Dat_Ven)
    SELECT min(Num_Par) FILTER (WHERE Num_Par > 1 AND Dat_Ven IS NULL) INTO vFalta FROM gravadas;
    IF vFalta IS NOT NULL AND NOT pLirvane THEN
        RAISE EXCEPTION 'Erro na geracao da FF. Data de vencimento nao encontrada para a parcela %', vFalta
            USING ERRCODE = 'P0001';
    END IF;
END
$$;

DROP FUNCTION IF EXISTS dbo.SpGeraFF(varchar, integer, integer, integer, integer, integer, varchar);
CREATE FUNCTION dbo.SpGeraFF(pNumPer varchar, pCodAlu integer, pCodCur integer, pNumNiv integer, pNumTur integer,
                             pPlaPgto integer, pFlgDatVen varchar)
RETURNS TABLE (Erro smallint)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM dbo.ExigeUmDosDireitos(ARRAY['MitMatPreMat'], 'Usuário sem direito de gerar a ficha financeira.');
    -- Only the instalments the enrolment's plan lacks: a real enrolment (no history row) of that plan, none
    -- written yet.
    IF NOT EXISTS (SELECT 1 FROM dbo.TbMatricula m
                    WHERE m.Num_Per = pNumPer AND m.Cod_Alu = pCodAlu AND m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv
                      AND m.Num_Tur = pNumTur AND m.Pla_Pgto = pPlaPgto AND btrim(m.Flg_Mat) IN ('PM', 'MP', 'MD')
                      AND coalesce(m.Via_HE, 'N') = 'N')
       OR EXISTS (SELECT 1 FROM dbo.TbFF f
                   WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Cur = pCodCur AND f.Num_Niv = pNumNiv
                     AND f.Num_Tur = pNumTur) THEN
        RAISE EXCEPTION 'Erro na geracao da FF. Matricula inexistente neste plano ou com parcelas ja geradas.'
            USING ERRCODE = 'P0001';
    END IF;
    PERFORM dbo.FnGeraFF(pNumPer, pCodAlu, pCodCur, pNumNiv, pNumTur, pPlaPgto, pFlgDatVen,
                         coalesce((SELECT c.Tip_Cur = 'F' FROM dbo.TbCursos c WHERE c.Cod_Cur = pCodCur), false));
    Erro := 0;
    RETURN NEXT;
END
$$;

-- Whether an enrolment row holds a place of its class: a real enrolment (Via_HE 'N') of the own branch, in a
-- situation that occupies a seat, in a class that keeps a count (the Lirvane line keeps none).
DROP FUNCTION IF EXISTS dbo.FnOcupaVaga(varchar, varchar, varchar, integer);
CREATE OR REPLACE FUNCTION dbo.FnOcupaVaga(pViaHE varchar, pSglUni varchar, pFlgMat varchar, pTipCur varchar,
                                           pPropria varchar)
RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
SELECT coalesce(pViaHE, 'S') = 'N'
   AND btrim(coalesce(pFlgMat, '')) IN ('PM', 'MP', 'MD')
   AND btrim(coalesce(pSglUni, '')) = btrim(coalesce(pPropria, ''))
   AND coalesce(pTipCur, 'R') <> 'F'
$$;

-- Takes one place in one guarded statement, so two workstations never both get the last one.
CREATE OR REPLACE FUNCTION dbo.FnTomaVaga(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE dbo.TbTurmas SET Num_VagDsp = Num_VagDsp - 1
     WHERE Num_Per = pNumPer AND Cod_Cur = pCodCur AND Num_Niv = pNumNiv AND Num_Tur = pNumTur
       AND Num_VagDsp > 0;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Turma não possui mais vaga disponível.' USING ERRCODE = 'P0001';
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION dbo.FnDevolveVaga(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer)
RETURNS void
LANGUAGE sql AS $$
UPDATE dbo.TbTurmas SET Num_VagDsp = Num_VagDsp + 1
 WHERE Num_Per = pNumPer AND Cod_Cur = pCodCur AND Num_Niv = pNumNiv AND Num_Tur = pNumTur;
$$;

-- Only the enrolments move the free places (the classes register's maximum moves them through TgTurmasVagas).
DROP TRIGGER IF EXISTS TgDonoGuarda ON dbo.TbTurmas;
CREATE TRIGGER TgDonoGuarda BEFORE UPDATE OF Num_VagDsp ON dbo.TbTurmas FOR EACH ROW
    WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE'))
    EXECUTE FUNCTION dbo.TgSoFuncoesDoDono('As vagas disponíveis da turma são atualizadas somente pelas matrículas.',
                                           '', 'Num_VagDsp');

-- The branch where the row was written.
CREATE OR REPLACE FUNCTION dbo.FnTgMatriculaFilial() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    NEW.Sgl_UniCor := (SELECT p.Sgl_Uni FROM dbo.TbParametros p LIMIT 1);
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgInsMatriculaFilial ON dbo.TbMatricula;
CREATE TRIGGER TgInsMatriculaFilial BEFORE INSERT ON dbo.TbMatricula
    FOR EACH ROW EXECUTE FUNCTION dbo.FnTgMatriculaFilial();

-- Instalments of a new enrolment of the own branch, the lessons of a course-line one, and the places its rows
-- hold, compared before and after.
-- Runs as the owner: program users write neither instalments nor free places themselves.
CREATE OR REPLACE FUNCTION dbo.FnTgInsMatricula() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vPropria varchar;
    vTipNovo varchar;
    vTipVelho varchar;
    vAntes boolean := false;
    vDepois boolean := false;
    vMudouTurma boolean := false;
BEGIN
    SELECT btrim(p.Sgl_Uni) INTO vPropria FROM dbo.TbParametros p LIMIT 1;
    IF TG_OP <> 'DELETE' THEN
        SELECT c.Tip_Cur INTO vTipNovo FROM dbo.TbCursos c WHERE c.Cod_Cur = NEW.Cod_Cur;
        vDepois := dbo.FnOcupaVaga(NEW.Via_HE, NEW.Sgl_Uni, NEW.Flg_Mat, vTipNovo, vPropria);
    END IF;
    IF TG_OP = 'INSERT' AND vTipNovo = 'F' AND NEW.Via_HE = 'N' THEN
        PERFORM dbo.FnCriaLicMatLV(NEW.Num_Per, NEW.Cod_Cur, NEW.Num_Niv, NEW.Num_Tur, NEW.Cod_Alu);
    END IF;
    IF TG_OP <> 'INSERT' THEN
        IF TG_OP = 'UPDATE' AND OLD.Cod_Cur = NEW.Cod_Cur THEN
            vTipVelho := vTipNovo;
        ELSE
            SELECT c.Tip_Cur INTO vTipVelho FROM dbo.TbCursos c WHERE c.Cod_Cur = OLD.Cod_Cur;
        END IF;
        vAntes := dbo.FnOcupaVaga(OLD.Via_HE, OLD.Sgl_Uni, OLD.Flg_Mat, vTipVelho, vPropria);
    END IF;
    IF TG_OP = 'UPDATE' THEN
        vMudouTurma := (OLD.Num_Per, OLD.Cod_Cur, OLD.Num_Niv, OLD.Num_Tur)
                       IS DISTINCT FROM (NEW.Num_Per, NEW.Cod_Cur, NEW.Num_Niv, NEW.Num_Tur);
    END IF;
    IF TG_OP = 'INSERT' AND btrim(coalesce(NEW.Flg_Mat, '')) IN ('PM', 'MP', 'MD') AND NEW.Pla_Pgto > 0
       AND coalesce(NEW.Via_HE, 'S') = 'N' AND btrim(coalesce(NEW.Sgl_Uni, '')) = vPropria
       AND vTipNovo IN ('R', 'F') THEN
        PERFORM dbo.FnGeraFF(NEW.Num_Per, NEW.Cod_Alu, NEW.Cod_Cur, NEW.Num_Niv, NEW.Num_Tur, NEW.Pla_Pgto,
                             NEW.Flg_DatVen, vTipNovo = 'F');
    END IF;
    IF vAntes AND (NOT vDepois OR vMudouTurma) THEN
        PERFORM dbo.FnDevolveVaga(OLD.Num_Per, OLD.Cod_Cur, OLD.Num_Niv, OLD.Num_Tur);
    END IF;
    IF vDepois AND (NOT vAntes OR vMudouTurma) THEN
        PERFORM dbo.FnTomaVaga(NEW.Num_Per, NEW.Cod_Cur, NEW.Num_Niv, NEW.Num_Tur);
    END IF;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS TgInsMatricula ON dbo.TbMatricula;
CREATE TRIGGER TgInsMatricula
    AFTER INSERT OR DELETE OR UPDATE OF Flg_Mat, Via_HE, Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Num_Tur
    ON dbo.TbMatricula FOR EACH ROW EXECUTE FUNCTION dbo.FnTgInsMatricula();

-- Whether the connected program user is a cash operator: he holds a salary-advance account of the own branch.
CREATE OR REPLACE FUNCTION dbo.FnUsuarioOperadorCaixa()
RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    PERFORM ExigeUsuarioAtivo();
    RETURN EXISTS (SELECT 1 FROM TbUsuarios U
                     JOIN TbPlaConta P ON P.Num_Cnt = U.Num_Cnt AND btrim(P.Sgl_Uni) = FnFilialPropria()
                    WHERE U.Nom_Usu = session_user::varchar COLLATE "default" AND btrim(coalesce(U.Flg_Sit, '')) = 'A');
END
$$;

-- A real enrolment (Via_HE 'N') counts as made ("MP", "MD") only with an instalment settled (paid or exempt)
-- or its instalment 1 discounted in full, as the receipt and the enrolment step make it; made "MP" on a full
-- scholarship only by a cash operator, as the step asks.
CREATE OR REPLACE FUNCTION dbo.FnMatriculaSemPagamento(pVelho jsonb, pNovo jsonb)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT coalesce(pNovo ->> 'via_he', 'S') = 'N'
   AND btrim(coalesce(pNovo ->> 'flg_mat', '')) IN ('MP', 'MD')
   AND NOT EXISTS (SELECT 1 FROM TbFF F
                    WHERE F.Num_Per = pNovo ->> 'num_per' AND F.Cod_Alu = (pNovo ->> 'cod_alu')::integer
                      AND F.Cod_Cur = (pNovo ->> 'cod_cur')::smallint AND F.Num_Niv = (pNovo ->> 'num_niv')::smallint
                      AND F.Num_Tur = (pNovo ->> 'num_tur')::smallint
                      AND (F.Cod_Bxa IS NOT NULL
                           OR (F.Num_Par = 1 AND F.Per_Des >= 100
                               AND (btrim(pNovo ->> 'flg_mat') <> 'MP' OR FnUsuarioOperadorCaixa()))))
$$;

-- An enrolment with instalments goes only with them, through the cancellation of the pre-enrolment.
CREATE OR REPLACE FUNCTION dbo.FnMatriculaComParcelas(pVelho jsonb, pNovo jsonb)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT EXISTS (SELECT 1 FROM TbFF F
                WHERE F.Num_Per = pVelho ->> 'num_per' AND F.Cod_Alu = (pVelho ->> 'cod_alu')::integer
                  AND F.Cod_Cur = (pVelho ->> 'cod_cur')::smallint AND F.Num_Niv = (pVelho ->> 'num_niv')::smallint
                  AND F.Num_Tur = (pVelho ->> 'num_tur')::smallint)
$$;

DROP TRIGGER IF EXISTS TgDonoGuarda ON dbo.TbMatricula;
-- Only a row that is a made real enrolment can be refused: the others (a pre-enrolment, a history row) skip the call.
CREATE TRIGGER TgDonoGuarda
    BEFORE INSERT OR UPDATE OF Flg_Mat, Via_HE, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu ON dbo.TbMatricula
    FOR EACH ROW WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE')
                       AND coalesce(NEW.Via_HE, 'S') = 'N' AND btrim(coalesce(NEW.Flg_Mat, '')) IN ('MP', 'MD'))
    EXECUTE FUNCTION dbo.TgSoFuncoesDoDono(
        'A matrícula só é efetivada com uma parcela paga ou isenta, ou com bolsa de 100% por um operador de caixa.',
        'dbo.FnMatriculaSemPagamento', 'Flg_Mat', 'Via_HE', 'Num_Per', 'Cod_Cur', 'Num_Niv', 'Num_Tur', 'Cod_Alu');
DROP TRIGGER IF EXISTS TgDonoGuardaExclusao ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaExclusao BEFORE DELETE ON dbo.TbMatricula FOR EACH ROW
    WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE'))
    EXECUTE FUNCTION dbo.TgSoFuncoesDoDono('Matrícula com Ficha Financeira não pode ser excluída.',
                                           'dbo.FnMatriculaComParcelas');

-- A real enrolment takes a place and gets its instalments: on the user's connection only the enrolment bar's step
-- and the collective pre-enrolment write one, nor does a history row become one elsewhere. History rows stay the
-- screens' that keep them.
DROP TRIGGER IF EXISTS TgDonoGuardaInclusaoReal ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaInclusaoReal AFTER INSERT ON dbo.TbMatricula FOR EACH ROW
    WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE') AND coalesce(NEW.Via_HE, 'S') = 'N')
    EXECUTE FUNCTION dbo.TgCadastroPorDireito('MitMatPreMat', 'MitPreMatCol');
DROP TRIGGER IF EXISTS TgDonoGuardaVireReal ON dbo.TbMatricula;
CREATE TRIGGER TgDonoGuardaVireReal AFTER UPDATE OF Via_HE ON dbo.TbMatricula FOR EACH ROW
    WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE')
          AND coalesce(NEW.Via_HE, 'S') = 'N' AND coalesce(OLD.Via_HE, 'S') <> 'N')
    EXECUTE FUNCTION dbo.TgCadastroPorDireito('MitMatPreMat', 'MitPreMatCol');

-- An instalment's due date sets its late fine. On the user's connection the enrolment bar's step writes the dates
-- typed for the course line, and a changed due-date set reaches the open instalments (TgUpdDatVen).
DROP TRIGGER IF EXISTS TgDonoGuardaVencimento ON dbo.TbFF;
CREATE TRIGGER TgDonoGuardaVencimento BEFORE UPDATE OF Dat_Ven ON dbo.TbFF
    FOR EACH STATEMENT WHEN (NOT pg_catalog.has_schema_privilege('dbo', 'CREATE'))
    EXECUTE FUNCTION dbo.TgCadastroPorDireito('MitMatPreMat', 'MitVenAcrParMen');

-- The TPM text of a plan: "5 x 230,00" without discount, "5 x 186,30 c/ Desc." with the compounded discounts
-- (rounded to cents after every step). Empty when the level has no price.
CREATE OR REPLACE FUNCTION dbo.FnDscTPM(pNumPer varchar, pCodCur integer, pNumNiv integer, pPlaPgto integer,
                                        pPerDes numeric, pAdc1 numeric, pAdc2 numeric, pAdc3 numeric)
RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    vInt numeric;
    vPar numeric;
    vTot numeric := 0;
    d numeric;
BEGIN
    SELECT p.VlrInt INTO vInt FROM dbo.FnPrecoParcela(pNumPer, pCodCur, pNumNiv, NULL, NULL, pPlaPgto) p;
    IF coalesce(vInt, 0) <= 0 OR coalesce(pPlaPgto, 0) < 1 THEN
        RETURN '';
    END IF;
    SELECT round(vInt * (1 + coalesce(pp.Per_Acr, 0) * 0.01) / pPlaPgto, 2) INTO vPar
      FROM dbo.TbPlanoPgto pp WHERE pp.Num_Per = pNumPer AND pp.Pla_Pgto = pPlaPgto;
    vPar := coalesce(vPar, round(vInt / pPlaPgto, 2));
    FOREACH d IN ARRAY ARRAY[coalesce(pPerDes, 0), coalesce(pAdc1, 0), coalesce(pAdc2, 0), coalesce(pAdc3, 0)] LOOP
        vTot := round((1 - ((100 - d) * 0.01) * ((100 - vTot) * 0.01)) * 100, 2);
    END LOOP;
    IF vTot = 0 THEN
        RETURN pPlaPgto || ' x ' || replace(to_char(vPar, 'FM999999990.00'), '.', ',');
    END IF;
    RETURN pPlaPgto || ' x ' || replace(to_char(round(vPar - vPar * vTot * 0.01, 2), 'FM999999990.00'), '.', ',')
           || ' c/ Desc.';
END
$$;

-- Replaces the instalments of an enrolment by those of another plan, keeping their chain mark (the discount
-- is derived again from the proofs and the chain). Refused for an
-- enrolment that does not exist and while an instalment is written off. For the Lirvane line pDatasVenctos
-- carries the due dates of instalments 2..plan as dd/mm/yyyy joined by ","; regular courses pass it empty and
-- take TbDatVen's. Only the enrolment bar changes a plan.
DROP FUNCTION IF EXISTS dbo.SpAlteraPlanoPgto(varchar, integer, integer, integer, integer, integer, varchar, numeric,
                                              numeric, numeric, numeric, varchar, text);
CREATE FUNCTION dbo.SpAlteraPlanoPgto(pNumPer varchar, pCodAlu integer, pCodCur integer, pNumNiv integer,
                                      pNumTur integer, pPlaPgtoNovo integer, pDscTPM varchar, pPerDes numeric,
                                      pPerDesAdc1 numeric, pPerDesAdc2 numeric, pPerDesAdc3 numeric,
                                      pFlgDatVen varchar, pDatasVenctos text)
RETURNS TABLE (Erro smallint, NovoDscTPM text)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vFlgDesCPB char(1);
    vDatas text[];
BEGIN
    PERFORM dbo.ExigeUmDosDireitos(ARRAY['MitMatPreMat'], 'Usuário sem direito de alterar o plano de pagamento.');
    PERFORM dbo.ExigeCabeNaColuna('Percentual de desconto inválido.', 'dbo.TbMatricula', 'Per_Des', pPerDes, pPerDesAdc1,
                                  pPerDesAdc2, pPerDesAdc3);
    PERFORM 1 FROM dbo.TbMatricula m
     WHERE m.Num_Per = pNumPer AND m.Cod_Alu = pCodAlu AND m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv
       AND m.Num_Tur = pNumTur
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Matrícula não encontrada. O plano de pagamento não foi alterado.' USING ERRCODE = 'P0001';
    END IF;
    -- A plan of the period's register (without one the instalments would be priced at nothing); due dates are
    -- typed for the course line only, the regular courses' come from the period's.
    IF NOT EXISTS (SELECT 1 FROM dbo.TbPlanoPgto pl WHERE pl.Num_Per = pNumPer AND pl.Pla_Pgto = pPlaPgtoNovo)
       OR pPlaPgtoNovo < 1 THEN
        RAISE EXCEPTION 'Plano de pagamento não cadastrado para o período.' USING ERRCODE = 'P0001';
    END IF;
    IF coalesce(btrim(pDatasVenctos), '') <> ''
       AND coalesce((SELECT c.Tip_Cur FROM dbo.TbCursos c WHERE c.Cod_Cur = pCodCur), 'R') <> 'F' THEN
        RAISE EXCEPTION 'As datas de vencimento são as do período para este curso.' USING ERRCODE = 'P0001';
    END IF;
    IF coalesce(btrim(pDatasVenctos), '') <> '' THEN
        vDatas := string_to_array(replace(pDatasVenctos, ' ', ''), ',');
        IF array_length(vDatas, 1) <> pPlaPgtoNovo - 1 THEN
            RAISE EXCEPTION 'As datas de vencimento não correspondem ao plano de pagamento escolhido.'
                USING ERRCODE = 'P0001';
        END IF;
    END IF;
    SELECT coalesce((SELECT f.Flg_DesCPB FROM dbo.TbFF f
                      WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Cur = pCodCur
                        AND f.Num_Niv = pNumNiv AND f.Num_Tur = pNumTur
                      ORDER BY f.Pla_Pgto, f.Num_Par LIMIT 1), 'N') INTO vFlgDesCPB;
    -- Only open instalments go: one written off (also by a receipt while this waited for its lock) stays, and
    -- then the plan is not changed.
    DELETE FROM dbo.TbFF f
     WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Cur = pCodCur AND f.Num_Niv = pNumNiv
       AND f.Num_Tur = pNumTur AND f.Cod_Bxa IS NULL;
    IF EXISTS (SELECT 1 FROM dbo.TbFF f
                WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Cur = pCodCur AND f.Num_Niv = pNumNiv
                  AND f.Num_Tur = pNumTur) THEN
        RAISE EXCEPTION 'Existem parcelas pagas nesta FF. Nao foi possivel alterar o plano de pagamento.'
            USING ERRCODE = 'P0001';
    END IF;
    UPDATE dbo.TbMatricula m
       SET Pla_Pgto = pPlaPgtoNovo, Dsc_TPM = pDscTPM, Per_Des = pPerDes, Per_DesAdc1 = pPerDesAdc1,
           Per_DesAdc2 = pPerDesAdc2, Per_DesAdc3 = pPerDesAdc3, Flg_DatVen = pFlgDatVen
     WHERE m.Num_Per = pNumPer AND m.Cod_Alu = pCodAlu AND m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv
       AND m.Num_Tur = pNumTur;
    PERFORM dbo.SpGeraFF(pNumPer, pCodAlu, pCodCur, pNumNiv, pNumTur, pPlaPgtoNovo, pFlgDatVen);
    UPDATE dbo.TbFF f
       SET Flg_DesCPB = vFlgDesCPB,
           Dat_Ven = CASE WHEN vDatas IS NOT NULL AND f.Num_Par > 1
                          THEN to_date(vDatas[f.Num_Par - 1], 'DD/MM/YYYY') ELSE f.Dat_Ven END
     WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Cur = pCodCur AND f.Num_Niv = pNumNiv
       AND f.Num_Tur = pNumTur;
    PERFORM dbo.FnAplicaDescontoFF(pNumPer, pCodAlu, pCodCur, pNumNiv, pNumTur);
    Erro := 0;
    NovoDscTPM := dbo.FnDscTPM(pNumPer, pCodCur, pNumNiv, pPlaPgtoNovo, pPerDes, pPerDesAdc1, pPerDesAdc2,
                               pPerDesAdc3);
    RETURN NEXT;
END
$$;

-- Deletes a pre-enrolment, its instalments and its scholarship proofs in the caller's transaction; the delete
-- gives its place back.
-- A row already gone is success. pRB is kept for the callers and not used. The screens that cancel one are the
-- enrolment bar and the re-enrolment and pre-enrolment controls.
DROP FUNCTION IF EXISTS dbo.SpDelPreMatricula(varchar, integer, integer, integer, integer, boolean);
CREATE FUNCTION dbo.SpDelPreMatricula(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                      pCodAlu integer, pRB boolean)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vFlgMat varchar;
BEGIN
    PERFORM dbo.ExigeUmDosDireitos(ARRAY['MitMatPreMat', 'MitCGR', 'MitCPV'],
                                   'Usuário sem direito de cancelar pré-matrículas.');
    SELECT m.Flg_Mat INTO vFlgMat FROM dbo.TbMatricula m
     WHERE m.Num_Per = pNumPer AND m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv AND m.Num_Tur = pNumTur
       AND m.Cod_Alu = pCodAlu
       FOR UPDATE;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    IF btrim(coalesce(vFlgMat, '')) <> 'PM' THEN
        RAISE EXCEPTION 'Somente uma pré-matrícula pode ser cancelada.' USING ERRCODE = 'P0001';
    END IF;
    IF EXISTS (SELECT 1 FROM dbo.TbFF f
                WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Cur = pCodCur AND f.Num_Niv = pNumNiv
                  AND f.Num_Tur = pNumTur AND f.Cod_Bxa IS NOT NULL) THEN
        RAISE EXCEPTION 'A pré-matrícula possui parcelas pagas ou isentas e não pode ser cancelada.'
            USING ERRCODE = 'P0001';
    END IF;
    DELETE FROM dbo.TbFF f
     WHERE f.Num_Per = pNumPer AND f.Cod_Alu = pCodAlu AND f.Cod_Cur = pCodCur AND f.Num_Niv = pNumNiv
       AND f.Num_Tur = pNumTur;
    DELETE FROM dbo.TbMatricula m
     WHERE m.Num_Per = pNumPer AND m.Cod_Cur = pCodCur AND m.Num_Niv = pNumNiv AND m.Num_Tur = pNumTur
       AND m.Cod_Alu = pCodAlu;
    DELETE FROM dbo.TbFCB b
     WHERE b.Num_Per = pNumPer AND b.Cod_Cur = pCodCur AND b.Num_Niv = pNumNiv AND b.Num_Tur = pNumTur
       AND b.Cod_Alu = pCodAlu;
END
$$;

GRANT EXECUTE ON FUNCTION dbo.SpGeraFF(varchar, integer, integer, integer, integer, integer, varchar) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpAlteraPlanoPgto(varchar, integer, integer, integer, integer, integer, varchar,
    numeric, numeric, numeric, numeric, varchar, text) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.SpDelPreMatricula(varchar, integer, integer, integer, integer, boolean) TO "Usuarios";
