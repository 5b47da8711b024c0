-- Failed consents to stock movements, by the login whose password was typed: how many lately and the last one;
-- never the password. They lengthen the wait of every later consent for that login, on every workstation. Only
-- the consent function reads and writes it.
CREATE TABLE dbo.TbFalhaSenhaEtq (
    Nom_Usu     varchar(63)    NOT NULL,
    Qtd_Fal     integer        NOT NULL,
    Dat_UltFal  timestamp(0)   NOT NULL,
    CONSTRAINT PkTbFalhaSenhaEtq PRIMARY KEY (Nom_Usu)
);
REVOKE ALL ON dbo.TbFalhaSenhaEtq FROM "Usuarios";
