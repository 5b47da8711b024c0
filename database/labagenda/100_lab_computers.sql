-- Computers of the branch's laboratory with the activities each offers
-- (internet, multimedia, CALL, course line) and whether it is in use.
CREATE TABLE dbo.TbCpd (
    Sgl_Uni   char(3)     NOT NULL,
    iNumCpd   integer     NOT NULL,
    sFlgItn   char(1),
    sFlgMtm   char(1),
    sFlgCALL  char(1),
    sFlgLV    char(1),
    sFlgSit   char(1),
    dDatCri   date,
    CONSTRAINT PkTbCpd PRIMARY KEY (Sgl_Uni, iNumCpd)
);
