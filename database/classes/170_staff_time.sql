-- Administration staff of the branch with their weekday and Saturday shifts;
-- shift times are stored as times of day on the zero date.
CREATE TABLE dbo.TbFuncionarios (
    Num_REM         varchar(9)    NOT NULL,
    Nom_Func        varchar(50)   NOT NULL,
    Dat_Nas         date,
    Hor_Ini1Exp     timestamp(0),
    Hor_Fim1Exp     timestamp(0),
    Hor_Ini2Exp     timestamp(0),
    Hor_Fim2Exp     timestamp(0),
    Hor_Ini1ExpSab  timestamp(0),
    Hor_Fim1ExpSab  timestamp(0),
    Hor_Ini2ExpSab  timestamp(0),
    Hor_Fim2ExpSab  timestamp(0),
    Dsc_Fun         varchar(40),
    Dat_Cri         timestamp(0)  DEFAULT LOCALTIMESTAMP(0),
    Num_Alt         integer       DEFAULT 0,
    CTPS            varchar(5),
    Ser_CTPS        varchar(4),
    CONSTRAINT PkTbFuncionarios PRIMARY KEY (Num_REM)
);

-- Staff irregularities per working day: clock times of a late day, whole-day absences
-- (excused, to be discounted, on leave) and the minutes of lateness.
CREATE TABLE dbo.TbFaltFunc (
    Num_REM      varchar(9)    NOT NULL,
    Dat_Falt     date          NOT NULL,
    Hor_Ent1Exp  timestamp(0),
    Hor_Sai1Exp  timestamp(0),
    Hor_Ent2Exp  timestamp(0),
    Hor_Sai2Exp  timestamp(0),
    Flg_Abo      char(1),
    Flg_Des      char(1),
    Flg_Afs      char(1),
    Tot_Atr      integer,
    CONSTRAINT PkTbFaltFunc PRIMARY KEY (Num_REM, Dat_Falt)
);

-- Teacher lateness (Flg_TipFal null) and absences ("I" whole lesson, "P" partial) per lesson,
-- with the substitute who gave the lesson. A lesson may carry a lateness and a partial
-- absence at once, so the class and date do not identify a row.
CREATE TABLE dbo.TbFaltProf (
    Cod_Pro     integer,
    Num_Per     varchar(8),
    Cod_Cur     smallint,
    Num_Niv     smallint,
    Num_Tur     smallint,
    Dat_Aul     date,
    Qde_Min     smallint,
    Flg_TipFal  char(1),
    Flg_Abo     char(1),
    Cod_ProSbs  integer,
    Flg_TipSbs  char(2)
);
