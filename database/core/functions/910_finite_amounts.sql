-- Amounts are finite numbers. numeric takes 'NaN' (and, without a declared precision, 'Infinity'); NaN sorts
-- above every number, so it slips past any "< 0" test and turns every sum it enters into NaN. Every function
-- that takes an amount passes it here before using it, with the message its screen gives for a bad value; a
-- null passes, its caller decides what a missing value means.
CREATE OR REPLACE FUNCTION dbo.ExigeValoresFinitos(pMensagem text, VARIADIC pValores numeric[])
RETURNS void
LANGUAGE plpgsql IMMUTABLE
AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM unnest(pValores) v WHERE v IN ('NaN', 'Infinity', '-Infinity')) THEN
        RAISE EXCEPTION '%', pMensagem USING ERRCODE = 'invalid_parameter_value';
    END IF;
END
$$;
