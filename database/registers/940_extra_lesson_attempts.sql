-- The teacher's password is checked by the server when his login connects, where no function sees a failure:
-- every confirmation attempt is therefore recorded as a failure when it starts, and the teacher's own session
-- removes it, by its number, when it confirms the lesson.
ALTER TABLE dbo.TbFalhaConfAula
    ADD COLUMN Num_Ten bigint GENERATED ALWAYS AS IDENTITY (SEQUENCE NAME dbo.SqTbFalhaConfAula) PRIMARY KEY;
-- Only the confirmation functions number the attempts.
REVOKE ALL ON SEQUENCE dbo.SqTbFalhaConfAula FROM "Usuarios";
