-- The record of applied scripts belongs to the update of the database: program users may read it, never change it.
REVOKE ALL ON dbo.TbScriptsAplicados, dbo.TbImpressaoScripts FROM "Usuarios";
GRANT SELECT ON dbo.TbScriptsAplicados, dbo.TbImpressaoScripts TO "Usuarios";
