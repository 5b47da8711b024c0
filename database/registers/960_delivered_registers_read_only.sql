-- Delivered with the system and only read by the program: the grade-average formulas (the grade sheets, the
-- school history, the controls) and the standard chart of accounts and cash operations a branch adopts. No screen
-- writes them, so no program user does.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbCDM, dbo.TbPlaContaPadrao, dbo.TbOpeCaixaPadrao FROM "Usuarios";
