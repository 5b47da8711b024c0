-- An oral exam's minutes and marks are written only by their functions, which require the minutes' right: a
-- program user changes on his connection only the examiner of a stored minutes (guarded by the same right).
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbPrvOral, dbo.TbAtaPrvOral, dbo.TbNotPegPO FROM "Usuarios";
GRANT UPDATE (Nom_Exa) ON dbo.TbPrvOral TO "Usuarios";
