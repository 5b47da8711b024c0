-- The statistics and their stamps are written only by their refresh functions, which run with the owner's
-- rights: program users read them.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbAtuEst, dbo.TbETIP, dbo.TbEDN, dbo.TbERN, dbo.TbEAN1, dbo.TbEAN2,
    dbo.TbEMAMEN, dbo.TbEMAMEG, dbo.TbEDMA, dbo.TbENNA, dbo.TbEMIS, dbo.TbEMD, dbo.TbEOR, dbo.TbECMP, dbo.TbEPP,
    dbo.TbEAI, dbo.TbEMLV FROM "Usuarios";

-- Each refresh replaces the rows of a branch and period.
CREATE INDEX IxTbEDMA_UniPer ON dbo.TbEDMA (Sgl_Uni, Num_Per);
CREATE INDEX IxTbEMD_UniPer ON dbo.TbEMD (Sgl_Uni, Num_Per);
CREATE INDEX IxTbEMLV_UniPer ON dbo.TbEMLV (Sgl_Uni, Num_Per);
