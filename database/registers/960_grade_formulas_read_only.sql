-- The grade-average formulas are delivered with the system and read by the grade sheets, the school history and
-- the controls; no screen writes them, so no program user does.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbCDM FROM "Usuarios";
