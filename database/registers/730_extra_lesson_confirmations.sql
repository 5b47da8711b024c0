-- Failed confirmations of extra lessons: who tried, for which teacher, when; never the password. Three
-- within 15 minutes block the teacher's confirmations on every workstation. Only the confirmation function
-- writes and reads it.
CREATE TABLE dbo.TbFalhaConfAula (
    Cod_Pro  integer       NOT NULL,
    Nom_Usu  varchar(63)   NOT NULL,
    Dat_Fal  timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0)
);
CREATE INDEX IxTbFalhaConfAula_CodPro ON dbo.TbFalhaConfAula (Cod_Pro, Dat_Fal);
REVOKE ALL ON dbo.TbFalhaConfAula FROM "Usuarios";
