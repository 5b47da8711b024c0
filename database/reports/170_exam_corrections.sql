-- Booking and correction of second-call ("MPE".."FO") and new-chance ("NMPE".."NFO") exams
-- per enrolment; Hor_Prv holds the time of day on the zero date.
CREATE TABLE dbo.TbCorrecao2CNC (
    Num_Per  varchar(8)    NOT NULL,
    Cod_Cur  smallint      NOT NULL,
    Num_Niv  smallint      NOT NULL,
    Num_Tur  smallint      NOT NULL,
    Cod_Alu  integer       NOT NULL,
    Tip_Prv  varchar(5)    NOT NULL,
    Dat_Prv  date,
    Hor_Prv  timestamp(0),
    Cod_Pro  integer,
    Dat_Ent  date,
    Num_Sal  integer,
    Rst_Con  varchar(60),
    CONSTRAINT PkTbCorrecao2CNC PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv)
);
