-- Where each field of the branch's invoice form is printed: set up with the installation and only read by the
-- emission, so no program user writes it.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbPosCamposNF FROM "Usuarios";
