-- The next authorisation code of a period, drawn inside the caller's transaction: the counter row stays locked
-- until it ends, so concurrent saves get distinct codes and a rolled-back save gives its number back. The first
-- draw of a period starts above the largest code the period already has.
CREATE OR REPLACE FUNCTION dbo.SpCalculaSeqZIZOV(pNumPer varchar)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vCod integer;
BEGIN
    PERFORM ExigeUmDosDireitos(ARRAY['MitSECEXAM'], 'Usuário sem permissão para as autorizações de matrícula.');
    INSERT INTO TbSeqZIZOV AS s (Num_Per, Ult_Cod)
    VALUES (pNumPer, COALESCE((SELECT max(Cod_AM) FROM TbZizovAM WHERE Num_Per = pNumPer), 0) + 1)
    ON CONFLICT (Num_Per) DO UPDATE SET Ult_Cod = s.Ult_Cod + 1
    RETURNING Ult_Cod INTO vCod;
    RETURN vCod;
END
$$;
-- The counter is drawn by this function only.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbSeqZIZOV FROM "Usuarios";
