-- A typed integral value is kept when its cents divide by 2, 3, 4, 5 and 6 (a multiple of 0.60), so the common
-- plans split it evenly; any other value becomes the next multiple of 1.20 above it.
CREATE OR REPLACE FUNCTION dbo.FnArredondaPreco(pValor numeric) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    vPreco numeric;
BEGIN
    PERFORM dbo.ExigeValoresFinitos('Valor Integral inválido !', pValor);
    vPreco := CASE WHEN pValor * 100 % 60 = 0 THEN round(pValor, 2) ELSE 1.20 * floor(pValor / 1.20 + 1) END;
    PERFORM dbo.ExigeCabeNaColuna('Valor Integral inválido !', 'dbo.TbPrecos', 'Vlr_Int', vPreco);
    RETURN vPreco;
END
$$;

-- A group with branches or prices is kept: its prices would be lost and its branches left without a price.
CREATE OR REPLACE FUNCTION dbo.FnTgGrpPrcExclusao() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM dbo.TbGrpUni g WHERE g.Cod_Grp = OLD.Cod_Grp)
       OR EXISTS (SELECT 1 FROM dbo.TbPrecos p WHERE p.Cod_Grp = OLD.Cod_Grp) THEN
        RAISE EXCEPTION 'Grupo em uso não pode ser excluído.' USING ERRCODE = 'P0001';
    END IF;
    RETURN OLD;
END
$$;
DROP TRIGGER IF EXISTS TgGrpPrcExclusao ON dbo.TbGrpPrc;
CREATE TRIGGER TgGrpPrcExclusao BEFORE DELETE ON dbo.TbGrpPrc
    FOR EACH ROW EXECUTE FUNCTION dbo.FnTgGrpPrcExclusao();

-- A new price table of the regular courses for a period and validity, in one statement: "P" from the base
-- table's rows in scope (same group, value raised or reduced by the percentage), "F" the fixed value for each
-- chosen group and active level in scope. Values rounded as typed ones; rows of the same key are replaced.
-- The percentage must be above zero (a reduction below 100) and the fixed value above zero, so no price comes
-- out 0,00 or negative; a base row that is no price (0,00 or less, written before prices were checked) gives
-- none. Returns the number of rows written.
DROP FUNCTION IF EXISTS dbo.SpGeraTabPrecos(varchar, date, text, numeric, text, varchar, date, numeric, integer,
                                            text, text, integer, integer);
CREATE FUNCTION dbo.SpGeraTabPrecos(pNumPer varchar, pDatVigIni date, pOpcGeracao text, pPerAju numeric,
                                    pFlgAumRed text, pNumPerBase varchar, pDatVigBase date, pVlrFxo numeric,
                                    pCodGrp integer, pCodIdi text, pOpcCurNiv text, pCodCur integer,
                                    pNumNiv integer)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    vGerados integer;
    vFator numeric := 1 + CASE pFlgAumRed WHEN 'R' THEN -1 ELSE 1 END * coalesce(pPerAju, 0) / 100;
BEGIN
    PERFORM dbo.ExigeUsuarioAtivo();
    IF pOpcGeracao NOT IN ('P', 'F') OR pNumPer IS NULL OR pDatVigIni IS NULL THEN
        RAISE EXCEPTION 'Tipo da Geração não escolhido !' USING ERRCODE = 'P0001';
    END IF;
    PERFORM dbo.ExigeValoresFinitos('Percentual de Ajuste inválido !', pPerAju);
    PERFORM dbo.ExigeValoresFinitos('Valor Fixo inválido !', pVlrFxo);
    IF pOpcGeracao = 'P' AND (pPerAju IS NULL OR pPerAju <= 0 OR (pFlgAumRed = 'R' AND pPerAju >= 100)) THEN
        RAISE EXCEPTION 'Percentual de Ajuste inválido !' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF pOpcGeracao = 'P' AND pFlgAumRed IS DISTINCT FROM 'A' AND pFlgAumRed IS DISTINCT FROM 'R' THEN
        RAISE EXCEPTION 'Aumento ou Redução não escolhido !' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF pOpcGeracao = 'F' AND (pVlrFxo IS NULL OR pVlrFxo <= 0) THEN
        RAISE EXCEPTION 'Valor Fixo inválido !' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    WITH niveis AS (
        SELECT n.Cod_Cur, n.Num_Niv, n.Flg_Sit
          FROM dbo.TbNiveis n
          JOIN dbo.TbCursos c ON c.Cod_Cur = n.Cod_Cur
         WHERE c.Tip_Cur = 'R'
           AND (pCodIdi IS NULL OR c.Cod_Idi = pCodIdi)
           AND (pOpcCurNiv = 'T' OR n.Cod_Cur = pCodCur)
           AND (pOpcCurNiv <> 'N' OR n.Num_Niv = pNumNiv)
           AND (pOpcGeracao = 'P' OR (n.Flg_Sit = 'A' AND c.Flg_Sit = 'A'))
    ), novos AS (
        SELECT p.Cod_Grp, p.Cod_Cur, p.Num_Niv, dbo.FnArredondaPreco(p.Vlr_Int * vFator) AS Vlr_Int
          FROM dbo.TbPrecos p
          JOIN niveis n ON n.Cod_Cur = p.Cod_Cur AND n.Num_Niv = p.Num_Niv
         WHERE pOpcGeracao = 'P' AND p.Num_Per = pNumPerBase AND p.Dat_VigIni = pDatVigBase
           AND p.Vlr_Int > 0 AND p.Vlr_Int <> 'NaN'
           AND (pCodGrp IS NULL OR p.Cod_Grp = pCodGrp)
        UNION ALL
        SELECT g.Cod_Grp, n.Cod_Cur, n.Num_Niv, dbo.FnArredondaPreco(pVlrFxo)
          FROM dbo.TbGrpPrc g
         CROSS JOIN niveis n
         WHERE pOpcGeracao = 'F' AND (pCodGrp IS NULL OR g.Cod_Grp = pCodGrp)
    )
    INSERT INTO dbo.TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int)
    SELECT pNumPer, Cod_Grp, Cod_Cur, Num_Niv, pDatVigIni, Vlr_Int FROM novos
    ON CONFLICT (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni) DO UPDATE SET Vlr_Int = EXCLUDED.Vlr_Int;
    GET DIAGNOSTICS vGerados = ROW_COUNT;
    IF vGerados = 0 THEN
        RAISE EXCEPTION 'Nenhum preço foi gerado para as opções escolhidas.' USING ERRCODE = 'P0001';
    END IF;
    RETURN vGerados;
END
$$;
