-- The next number of a named sequence, the first being 1. The counter row stays locked until the caller's
-- transaction ends, so two workstations never get the same number and a rolled-back save gives its number
-- back. pRB is passed by every program and changes nothing here. Program users cannot write the counters
-- themselves (they could set one back and make codes repeat): this function does it with its owner's rights.
CREATE OR REPLACE FUNCTION dbo.SpCalculaSequencia(pNome varchar, pRB varchar, OUT Seq integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
BEGIN
    IF pNome IS NULL OR btrim(pNome) = '' THEN
        RAISE EXCEPTION 'Nome de sequência não informado.';
    END IF;
    INSERT INTO dbo.TbCtrSequencia AS s (Nom_Seq, Num_Seq)
    VALUES (upper(btrim(pNome)), 1)
    ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = s.Num_Seq + 1
    RETURNING s.Num_Seq INTO Seq;
END
$$;
