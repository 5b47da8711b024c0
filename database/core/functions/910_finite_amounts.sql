-- Amounts are finite numbers. numeric takes 'NaN' (and, without a declared precision, 'Infinity'); NaN sorts
-- above every number, so it slips past any "< 0" test and turns every sum it enters into NaN. Every function
-- that takes an amount passes it here before using it, with the message its screen gives for a bad value; a
-- null passes, its caller decides what a missing value means. An amount also fits the widest money column
-- (numeric(12,2)): below ten billion; a percentage or a quantity is bounded by its own column (ExigeCabeNaColuna).
CREATE OR REPLACE FUNCTION dbo.ExigeValoresFinitos(pMensagem text, VARIADIC pValores numeric[])
RETURNS void
LANGUAGE plpgsql IMMUTABLE
AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM unnest(pValores) v
                WHERE v IN ('NaN', 'Infinity', '-Infinity') OR abs(round(v, 2)) >= 1e10) THEN
        RAISE EXCEPTION '%', pMensagem USING ERRCODE = 'invalid_parameter_value';
    END IF;
END
$$;

-- The largest magnitude a column of numbers stores, and the decimals it rounds to: numeric(p, s) below 10^(p-s)
-- once rounded to s decimals, the integers their own; no bound (null) for a column without one.
CREATE OR REPLACE FUNCTION dbo.FnLimiteDaColuna(pTabela regclass, pColuna name, OUT Limite numeric, OUT Escala integer)
LANGUAGE sql STABLE
AS $$
    SELECT CASE A.atttypid
               WHEN 'smallint'::regtype THEN 32767
               WHEN 'integer'::regtype THEN 2147483647
               WHEN 'bigint'::regtype THEN 9223372036854775807
               WHEN 'numeric'::regtype THEN CASE WHEN A.atttypmod >= 4
                   THEN power(10::numeric, ((A.atttypmod - 4) >> 16) - ((A.atttypmod - 4) & 65535))
                        - power(10::numeric, -((A.atttypmod - 4) & 65535)) END
           END,
           CASE WHEN A.atttypid = 'numeric'::regtype AND A.atttypmod >= 4 THEN (A.atttypmod - 4) & 65535 ELSE 0 END
      FROM pg_catalog.pg_attribute A
     WHERE A.attrelid = pTabela AND A.attname = lower(pColuna) AND NOT A.attisdropped
$$;

-- Numbers a function takes from the client fit the column they go to: finite, and no larger than the column
-- stores once rounded as it rounds. Refused with the message of the screen that sends them (the field named by
-- it): a value beyond the column as 22003 naming the column, NaN or infinity as ExigeValoresFinitos does; a null
-- passes.
CREATE OR REPLACE FUNCTION dbo.ExigeCabeNaColuna(pMensagem text, pTabela regclass, pColuna name,
                                                 VARIADIC pValores numeric[])
RETURNS void
LANGUAGE plpgsql STABLE
AS $$
DECLARE
    vLimite record := dbo.FnLimiteDaColuna(pTabela, pColuna);
BEGIN
    IF EXISTS (SELECT 1 FROM unnest(pValores) v WHERE v IN ('NaN', 'Infinity', '-Infinity')) THEN
        RAISE EXCEPTION '%', pMensagem USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF EXISTS (SELECT 1 FROM unnest(pValores) v WHERE abs(round(v, vLimite.Escala)) > vLimite.Limite) THEN
        RAISE EXCEPTION '%', pMensagem
            USING ERRCODE = 'numeric_value_out_of_range', COLUMN = lower(pColuna),
                  TABLE = (SELECT C.relname FROM pg_catalog.pg_class C WHERE C.oid = pTabela);
    END IF;
END
$$;

-- Whether a text is a value of a kind the line readers convert to: an integer or smallint in its range, written
-- as a JSON number or a text of digits; a finite number below ten billion (the widest money column); or a date
-- written year-month-day that exists.
CREATE OR REPLACE FUNCTION dbo.FnTextoDoTipo(pTexto text, pTipo text)
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE
               WHEN pTipo IN ('integer', 'smallint') THEN
                   CASE WHEN pTexto ~ '^\s*[-+]?[0-9]{1,10}\s*$'
                        THEN abs(pTexto::numeric) <= CASE pTipo WHEN 'smallint' THEN 32767 ELSE 2147483647 END
                        ELSE false END
               WHEN pTipo = 'numeric' THEN
                   CASE WHEN pTexto ~ '^\s*[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]{1,3})?\s*$'
                        THEN abs(pTexto::numeric) < 1e10 ELSE false END
               WHEN pTipo = 'date' THEN
                   CASE WHEN pTexto ~ ('^\s*[0-9]{4}-(0[1-9]|1[0-2])-[0-3][0-9]'
                                       '([T ][0-2][0-9]:[0-5][0-9](:[0-5][0-9](\.[0-9]+)?)?)?\s*$')
                             AND substr(btrim(pTexto), 1, 4) <> '0000'
                        THEN substr(btrim(pTexto), 9, 2)::integer BETWEEN 1 AND extract(day FROM
                                 make_date(substr(btrim(pTexto), 1, 4)::integer, substr(btrim(pTexto), 6, 2)::integer, 1)
                                 + interval '1 month - 1 day')
                        ELSE false END
           END
$$;

-- The lines a function reads from the client as JSON (a list of objects) carry in each field of pTipos
-- ({"field": "integer" | "smallint" | "numeric" | "date"}) a value of that kind or nothing: the first that does
-- not is refused with a message naming it and its field, ended by pFim (what the refusal leaves undone), before
-- any line is converted. A part that is not a list of objects is its reader's to refuse.
CREATE OR REPLACE FUNCTION dbo.ExigeCamposDasLinhas(pLinhas jsonb, pTipos jsonb, pFim text)
RETURNS void
LANGUAGE plpgsql STABLE
AS $$
DECLARE
    vFalha record;
BEGIN
    IF jsonb_typeof(pLinhas) IS DISTINCT FROM 'array' THEN
        RETURN;
    END IF;
    SELECT T.key AS Campo, L.value ->> T.key AS Valor, T.value AS Tipo INTO vFalha
      FROM jsonb_array_elements(pLinhas) L
     CROSS JOIN LATERAL jsonb_each_text(pTipos) T
     WHERE jsonb_typeof(L.value) = 'object'
       AND jsonb_typeof(L.value -> T.key) IN ('number', 'string', 'boolean', 'array', 'object')
       AND NOT (jsonb_typeof(L.value -> T.key) IN ('number', 'string')
                AND dbo.FnTextoDoTipo(L.value ->> T.key, T.value))
     LIMIT 1;
    IF vFalha.Tipo = 'date' THEN
        RAISE EXCEPTION '%', format('A data "%s" informada em %s não é válida; %s.', vFalha.Valor, vFalha.Campo, pFim)
            USING ERRCODE = 'invalid_datetime_format';
    ELSIF vFalha.Valor ~ '^\s*[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]+)?\s*$' THEN
        RAISE EXCEPTION '%', format('O número "%s" informado em %s está fora dos limites do campo; %s.', vFalha.Valor,
                                    vFalha.Campo, pFim)
            USING ERRCODE = 'numeric_value_out_of_range';
    ELSIF FOUND THEN
        RAISE EXCEPTION '%', format('O valor "%s" informado em %s não é um número; %s.', vFalha.Valor, vFalha.Campo, pFim)
            USING ERRCODE = 'invalid_text_representation';
    END IF;
END
$$;
