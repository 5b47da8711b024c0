-- The ZIZOV reports are written only by their server functions, which take the reports' right.
REVOKE INSERT, UPDATE, DELETE ON dbo.TbRelZIZOV, dbo.TbRelZIZOVAulasDadas, dbo.TbRelZIZOVFaltaAlu,
    dbo.TbRelZIZOVBalanco FROM "Usuarios";
