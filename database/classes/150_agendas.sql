-- Yearly agendas of recurring tasks of the secretary ("S") and the director ("D"), by month;
-- the year change clears Dat_Rea so the agenda can be reused.
CREATE TABLE dbo.TbAgendas (
    Flg_DirSec  char(1)           NOT NULL,
    Mes         smallint          NOT NULL,
    Ord_Seq     double precision  NOT NULL,
    Dat_Ref     varchar(60)       NOT NULL,
    Dat_Rea     date,
    Dsc_Ass     text              NOT NULL,
    CONSTRAINT PkTbAgendas PRIMARY KEY (Flg_DirSec, Mes, Ord_Seq)
);
