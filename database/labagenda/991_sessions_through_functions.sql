-- Sessions are booked and cancelled only through the agenda's functions, which check the right, the own branch,
-- the computer and the opening hours; sessions stored before keep as they are, as history of their computers.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbSesAgn FROM "Usuarios";
