-- Lessons of a self-paced course-line enrolment with their marks and situation
-- (null not concluded, "A" approved, "R" failed, "L" released).
CREATE TABLE dbo.TbLicMatLV (
    Num_Per  varchar(8)        NOT NULL,
    Cod_Cur  smallint          NOT NULL,
    Num_Niv  smallint          NOT NULL,
    Num_Tur  smallint          NOT NULL,
    Cod_Alu  integer           NOT NULL,
    iNumLic  smallint          NOT NULL,
    sFlgSit  char(1),
    dDatIni  timestamp(0),
    dDatFim  timestamp(0),
    nNotBP   double precision,
    nNotRT   double precision,
    nNotAO   double precision,
    nNotAD   double precision,
    sFlgEX   char(1),
    nNotEX   double precision,
    sFlgLC   char(1),
    nNotFin  double precision,
    CONSTRAINT PkTbLicMatLV PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, iNumLic)
);

-- Reservations of course-line students for in-person activities with a teacher
-- ("TDP" question session, "CFE" conversation and final evaluation).
CREATE TABLE dbo.TbSesAgnLV (
    Num_Per     varchar(8)    NOT NULL,
    Cod_Cur     smallint      NOT NULL,
    Num_Niv     smallint      NOT NULL,
    Num_Tur     smallint      NOT NULL,
    Cod_Alu     integer       NOT NULL,
    Cod_Pro     integer       NOT NULL,
    dDatHorIni  timestamp(0)  NOT NULL,
    dDatHorFim  timestamp(0),
    sFlgAtvLV   char(3),
    CONSTRAINT PkTbSesAgnLV PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Pro, dDatHorIni)
);
