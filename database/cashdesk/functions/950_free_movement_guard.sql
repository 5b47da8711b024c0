-- The cash movements of a bulletin come from the functions that compute them (the receipt, the refunds, the
-- cash day); no screen books a free movement of typed amounts, so the generic movement writer is the server's
-- own and no program user may call it.
REVOKE EXECUTE ON FUNCTION dbo.SpInsMovBcx(varchar, integer, integer, varchar, integer, varchar, integer, numeric,
                                           numeric, text, varchar, varchar, integer, varchar, timestamp)
    FROM PUBLIC, "Usuarios";
