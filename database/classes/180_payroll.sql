-- Payroll information of the administration staff: minutes per employee and month.
CREATE TABLE dbo.TbIFOPFunc (
    Cod_Cnt  varchar(3)  NOT NULL,
    Ano      smallint    NOT NULL,
    Mes      smallint    NOT NULL,
    Num_REM  varchar(9)  NOT NULL,
    Tot_Atr  integer,
    Tot_Abo  integer,
    Tot_Des  integer,
    Tot_Afs  integer,
    CONSTRAINT PkTbIFOPFunc PRIMARY KEY (Cod_Cnt, Ano, Mes, Num_REM)
);

-- Payroll information of the administration staff: days of leave.
CREATE TABLE dbo.TbIFOPFuncDat (
    Cod_Cnt  varchar(3)  NOT NULL,
    Num_REM  varchar(9)  NOT NULL,
    Dat_Afs  date        NOT NULL,
    Ano      smallint,
    Mes      smallint,
    CONSTRAINT PkTbIFOPFuncDat PRIMARY KEY (Cod_Cnt, Num_REM, Dat_Afs)
);

-- Payroll information of the teachers: minutes to pay per teacher, class and kind of
-- remuneration. A teacher without a registration number still gets lines, so there is no key.
CREATE TABLE dbo.TbIFOPProfPag (
    Num_Per     varchar(8),
    Cod_Cnt     varchar(3),
    Ano         smallint,
    Mes         smallint,
    Num_REM     varchar(9),
    Cod_Cur     smallint,
    Num_Niv     smallint,
    Num_Tur     smallint,
    Tip_Cur     char(1),
    Tip_Rmn     varchar(2),
    Dur_Tot     integer,
    Qde_Alu     integer,
    Num_REMSbs  varchar(9)
);

-- Payroll information of the teachers: minutes to discount per teacher and class.
CREATE TABLE dbo.TbIFOPProfDes (
    Num_Per  varchar(8),
    Cod_Cnt  varchar(3),
    Ano      smallint,
    Mes      smallint,
    Num_REM  varchar(9),
    Cod_Cur  smallint,
    Num_Niv  smallint,
    Num_Tur  smallint,
    Tip_Cur  char(1),
    Tot_Atr  integer,
    Tot_Afs  integer,
    Tot_Des  integer,
    Tot_Abo  integer,
    Tot_Can  integer
);
