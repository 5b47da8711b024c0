-- Lesson programme of a level: per lesson, one line per fraction of time.
-- Line codes come from the sequence "Cod_FPA" and are unique over the table.
CREATE TABLE dbo.TbFPA (
    Cod_Cur  smallint     NOT NULL,
    Num_Niv  smallint     NOT NULL,
    Num_Aul  integer      NOT NULL,
    Cod_FPA  integer      NOT NULL,
    Num_Lic  integer,
    Tip_Atv  varchar(70),
    Dur_Atv  integer,
    CONSTRAINT PkTbFPA PRIMARY KEY (Cod_Cur, Num_Niv, Num_Aul, Cod_FPA),
    CONSTRAINT UqTbFPA_CodFPA UNIQUE (Cod_FPA)
);
