-- Amounts are finite numbers. numeric takes 'NaN' (and, without a declared precision, 'Infinity'); NaN sorts
-- above every number, so it slips past any "< 0" test and turns every sum it enters into NaN. Every function
-- that takes an amount passes it here before using it, with the message its screen gives for a bad value; a
-- null passes, its caller decides what a missing value means. An amount also fits the widest money column
-- (numeric(12,2)): below ten billion; a percentage or a quantity is bounded by its own column (ExigeCabeNaColuna).
CREATE OR REPLACE FUNCTION dbo.ExigeValoresFinitos(pMensagem text, VARIADIC pValores numeric[])
RETURNS void
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
    v numeric;
BEGIN
    -- Plain expressions, no query: a query starts an executor on every call, and the writers of money and their
    -- triggers call this for every row.
    FOREACH v IN ARRAY coalesce(pValores, '{}') LOOP
        IF v IN ('NaN', 'Infinity', '-Infinity') OR abs(round(v, 2)) >= 1e10 THEN
            RAISE EXCEPTION '%', pMensagem USING ERRCODE = 'invalid_parameter_value';
        END IF;
    END LOOP;
END
$$;

-- The largest magnitude a column of numbers stores, and the decimals it rounds to: numeric(p, s) below 10^(p-s)
-- once rounded to s decimals, the integers their own; no bound (null) for a column without one.
-- A set-returning SQL function, so that a query reading it from FROM takes its statement in (a plain SQL
-- function is parsed and planned again at every call).
DROP FUNCTION IF EXISTS dbo.FnLimiteDaColuna(regclass, name);
CREATE FUNCTION dbo.FnLimiteDaColuna(pTabela regclass, pColuna name)
RETURNS TABLE (Limite numeric, Escala integer)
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
    vLimite numeric;
    vEscala integer;
    v numeric;
BEGIN
    FOREACH v IN ARRAY coalesce(pValores, '{}') LOOP
        IF v IN ('NaN', 'Infinity', '-Infinity') THEN
            RAISE EXCEPTION '%', pMensagem USING ERRCODE = 'invalid_parameter_value';
        END IF;
    END LOOP;
    -- One statement, whose plan the session keeps, reads the column's limit.
    SELECT L.Limite, L.Escala INTO vLimite, vEscala FROM dbo.FnLimiteDaColuna(pTabela, pColuna) L;
    FOREACH v IN ARRAY coalesce(pValores, '{}') LOOP
        IF abs(round(v, vEscala)) > vLimite THEN
            RAISE EXCEPTION '%', pMensagem
                USING ERRCODE = 'numeric_value_out_of_range', COLUMN = lower(pColuna),
                      TABLE = (SELECT C.relname FROM pg_catalog.pg_class C WHERE C.oid = pTabela);
        END IF;
    END LOOP;
END
$$;

-- Whether a text is a value of a kind the line readers convert to: an integer or smallint in its range, written
-- as a JSON number or a text of digits; a finite number below ten billion (the widest money column); or a date
-- written year-month-day that exists. Blanks around it are those the conversions skip (\s would take a space of
-- another script, which they refuse).
CREATE OR REPLACE FUNCTION dbo.FnTextoDoTipo(pTexto text, pTipo text)
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE
               WHEN pTipo IN ('integer', 'smallint') THEN
                   CASE WHEN pTexto ~ '^[ \t\n\v\f\r]*[-+]?[0-9]{1,10}[ \t\n\v\f\r]*$'
                        THEN abs(pTexto::numeric) <= CASE pTipo WHEN 'smallint' THEN 32767 ELSE 2147483647 END
                        ELSE false END
               WHEN pTipo = 'numeric' THEN
                   CASE WHEN pTexto ~ '^[ \t\n\v\f\r]*[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]{1,3})?[ \t\n\v\f\r]*$'
                        THEN abs(pTexto::numeric) < 1e10 ELSE false END
               WHEN pTipo = 'date' THEN
                   CASE WHEN pTexto ~ ('^[ \t\n\v\f\r]*[0-9]{4}-(0[1-9]|1[0-2])-[0-3][0-9]'
                                       '([T ][0-2][0-9]:[0-5][0-9](:[0-5][0-9](\.[0-9]+)?)?)?[ \t\n\v\f\r]*$')
                             AND substr(btrim(pTexto, E' \t\n\x0B\f\r'), 1, 4) <> '0000'
                        THEN substr(btrim(pTexto, E' \t\n\x0B\f\r'), 9, 2)::integer BETWEEN 1 AND extract(day FROM
                                 make_date(substr(btrim(pTexto, E' \t\n\x0B\f\r'), 1, 4)::integer,
                                           substr(btrim(pTexto, E' \t\n\x0B\f\r'), 6, 2)::integer, 1)
                                 + interval '1 month - 1 day')
                        ELSE false END
           END
$$;

-- Whether a text is a date written plainly, year-month-day, of a day that every such month has: the one its
-- readers take at a glance (the full reading is FnTextoDoTipo's).
CREATE OR REPLACE FUNCTION dbo.FnDataSimples(pTexto text)
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
    SELECT pTexto ~ ('^[1-9][0-9]{3}-((0[1-9]|1[0-2])-(0[1-9]|1[0-9]|2[0-8])|(0[13-9]|1[0-2])-(29|30)'
                     '|(0[13578]|1[02])-31)$')
$$;

-- A value refused from the client as its message quotes it: its first thirty characters, then "…".
CREATE OR REPLACE FUNCTION dbo.FnValorMostrado(pValor text)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE WHEN length(pValor) > 30 THEN left(pValor, 30) || '…' ELSE pValor END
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
    vCampos jsonb;
    vCampo text;
    vTipo text;
    vValor jsonb;
    vTexto text;
    vMostrado text;
BEGIN
    IF jsonb_typeof(pLinhas) IS DISTINCT FROM 'array' OR jsonb_array_length(pLinhas) = 0 THEN
        RETURN;
    END IF;
    -- Plain expressions over the lines, field by field, no query: a query would start an executor on every call,
    -- and a caller may make several. Each value is read from its line (cheaper than a path built for it); a line that
    -- is no object has no fields.
    vCampos := jsonb_path_query_array(pTipos, '$.keyvalue()');
    FOR j IN 0 .. jsonb_array_length(vCampos) - 1 LOOP
        vCampo := vCampos -> j ->> 'key';
        vTipo := vCampos -> j ->> 'value';
        FOR i IN 0 .. jsonb_array_length(pLinhas) - 1 LOOP
            vValor := pLinhas -> i -> vCampo;
            -- A JSON number is read as the number it is: its text has no exponent and no leading zeros, so an
            -- integer is one of scale 0; no pattern to match. A date written plainly is one of a day that every
            -- such month has. One condition for what passes at a glance: each statement of the loop costs every
            -- line of every field, and each expression is prepared again in every transaction (the full reading
            -- of a text below only when one does not pass here).
            CONTINUE WHEN vValor IS NULL
                          OR CASE jsonb_typeof(vValor)
                                 WHEN 'null' THEN true
                                 WHEN 'number' THEN CASE WHEN vTipo = 'numeric' THEN abs(vValor::numeric) < 1e10
                                                         WHEN vTipo NOT IN ('integer', 'smallint') THEN false
                                                         WHEN scale(vValor::numeric) > 0 THEN false
                                                         ELSE abs(vValor::numeric)
                                                              <= CASE vTipo WHEN 'smallint' THEN 32767
                                                                            ELSE 2147483647 END END
                                 WHEN 'string' THEN vTipo = 'date' AND dbo.FnDataSimples(vValor #>> '{}')
                                 ELSE false END;
            vTexto := vValor #>> '{}';
            CONTINUE WHEN jsonb_typeof(vValor) IN ('number', 'string')
                          AND dbo.FnTextoDoTipo(vTexto, vTipo) IS NOT FALSE;
            -- The message quotes the value's start: a number of hundreds of digits would fill the screen.
            vMostrado := dbo.FnValorMostrado(vTexto);
            IF vTipo = 'date' THEN
                RAISE EXCEPTION '%', format('A data "%s" informada em %s não é válida; %s.', vMostrado, vCampo, pFim)
                    USING ERRCODE = 'invalid_datetime_format';
            ELSIF vTexto ~ '^[ \t\n\v\f\r]*[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]+)?[ \t\n\v\f\r]*$' THEN
                RAISE EXCEPTION '%', format('O número "%s" informado em %s está fora dos limites do campo; %s.',
                                            vMostrado, vCampo, pFim)
                    USING ERRCODE = 'numeric_value_out_of_range';
            ELSE
                RAISE EXCEPTION '%', format('O valor "%s" informado em %s não é um número; %s.', vMostrado, vCampo,
                                            pFim)
                    USING ERRCODE = 'invalid_text_representation';
            END IF;
        END LOOP;
    END LOOP;
END
$$;
