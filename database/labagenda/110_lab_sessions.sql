-- Laboratory sessions booked on a computer for a student, a teacher or a student of another
-- unit; times of day sit on the date 01/01/1900. Cancelling only sets sFlgAtv to "N" and the
-- slot may be booked again, so the slot does not identify a row.
CREATE TABLE dbo.TbSesAgn (
    Sgl_Uni   char(3),
    iNumCpd   integer,
    sFlgItn   char(1),
    sFlgMtm   char(1),
    sFlgCALL  char(1),
    sFlgLV    char(1),
    sFlgAtv   char(1),
    Cod_Alu   integer,
    Cod_Pro   integer,
    Nom_Alu   varchar(50),
    dHorIni   timestamp(0),
    dHorFim   timestamp(0),
    dDatSes   date,
    Cod_Usu   integer
);
