-- A package prices its members from the rows it recorded (their group and the day of their price), a class
-- move and a transfer to another branch are what the refunds and the transfer's paid amount are judged by: these
-- rows are written only by the enrolment functions that keep their rules (run as the owner).
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbPacMat, dbo.TbFTT, dbo.TbTROU FROM "Usuarios";
