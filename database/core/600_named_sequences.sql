-- Counters of the named sequences that hand out new codes ("Cod_Alu", "Cod_Pro", "CodSeqRem", ...).
-- Names are kept in upper case: a code's sequence is the same whatever spelling a screen uses.
CREATE TABLE dbo.TbCtrSequencia (
    Nom_Seq  varchar(30)  NOT NULL,
    Num_Seq  integer      NOT NULL,
    CONSTRAINT PkTbCtrSequencia PRIMARY KEY (Nom_Seq)
);

-- The delivered administrators' group and supervisor hold code 1: their sequences go on from there.
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq)
SELECT 'COD_GRP', max(Cod_Grp) FROM dbo.TbGrpUsu HAVING max(Cod_Grp) IS NOT NULL;
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq)
SELECT 'COD_USU', max(Cod_Usu) FROM dbo.TbUsuarios HAVING max(Cod_Usu) IS NOT NULL;
