-- Counters of the named sequences that hand out new codes ("Cod_Alu", "Cod_Pro", "CodSeqRem", ...).
-- Names are kept in upper case: a code's sequence is the same whatever spelling a screen uses.
CREATE TABLE dbo.TbCtrSequencia (
    Nom_Seq  varchar(30)  NOT NULL,
    Num_Seq  integer      NOT NULL,
    CONSTRAINT PkTbCtrSequencia PRIMARY KEY (Nom_Seq)
);

-- The next number of a named sequence, the first being 1. The counter row stays locked until the caller's
-- transaction ends, so two workstations never get the same number and a rolled-back save gives its number
-- back. pRB is passed by every program and changes nothing here.
CREATE FUNCTION dbo.SpCalculaSequencia(pNome varchar, pRB varchar, OUT Seq integer)
LANGUAGE plpgsql AS $$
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

-- The delivered administrators' group and supervisor hold code 1: their sequences go on from there.
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq)
SELECT 'COD_GRP', max(Cod_Grp) FROM dbo.TbGrpUsu HAVING max(Cod_Grp) IS NOT NULL;
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq)
SELECT 'COD_USU', max(Cod_Usu) FROM dbo.TbUsuarios HAVING max(Cod_Usu) IS NOT NULL;
