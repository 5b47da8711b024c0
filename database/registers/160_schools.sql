-- Districts of the schools; code = the largest code + 1.
CREATE TABLE dbo.TbBairros (
    iCodBai  integer      NOT NULL,
    sDscBai  varchar(30),
    CONSTRAINT PkTbBairros PRIMARY KEY (iCodBai)
);

-- School grades, with the code typed by the user.
CREATE TABLE dbo.TbSeries (
    sCodSer  varchar(2)   NOT NULL,
    sDscSer  varchar(20),
    CONSTRAINT PkTbSeries PRIMARY KEY (sCodSer)
);

-- Regular schools the students attend; code = the largest code + 1.
-- The register binds by position; the sInfNN columns are positions the
-- register does not use and keep their place for the binding.
CREATE TABLE dbo.TbEscolas (
    iCodEsc  integer      NOT NULL,
    iCodBai  integer,
    sInf03   varchar(50),
    sInf04   varchar(50),
    sInf05   varchar(50),
    sNomEsc  varchar(50)  NOT NULL,
    sInf07   varchar(50),
    sInf08   varchar(50),
    sInf09   varchar(50),
    sInf10   varchar(50),
    sInf11   varchar(50),
    sInf12   varchar(50),
    sEnd     varchar(50),
    sInf14   varchar(50),
    sCid     varchar(20),
    sUF      char(2),
    sCEP     varchar(9),
    sCGC     varchar(18),
    sInsMun  varchar(15),
    sInsEsd  varchar(15),
    sInsMEC  varchar(18),
    sTel     varchar(50),
    sInf23   varchar(50),
    sInf24   varchar(50),
    sInf25   varchar(50),
    sInf26   varchar(50),
    sInf27   varchar(50),
    sInf28   varchar(50),
    CONSTRAINT PkTbEscolas PRIMARY KEY (iCodEsc)
);
