-- School and district codes come from the counters "iCodEsc" and "iCodBai", which go on from the largest
-- codes present.
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq)
SELECT 'ICODESC', max(iCodEsc) FROM dbo.TbEscolas HAVING max(iCodEsc) IS NOT NULL
ON CONFLICT (Nom_Seq) DO NOTHING;
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq)
SELECT 'ICODBAI', max(iCodBai) FROM dbo.TbBairros HAVING max(iCodBai) IS NOT NULL
ON CONFLICT (Nom_Seq) DO NOTHING;
