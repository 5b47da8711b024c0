-- The correction record of the second-call and new-chance exams is written only by its server function, which
-- checks the control's right and the own branch.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbCorrecao2CNC FROM "Usuarios";
