-- Result of the last contact with a student per enrolment and follow-up control
-- ("CPV", "CGR", "CAD", "CAA", "CLV"), and the teacher's opinion of the CAA control.
CREATE TABLE dbo.TbRstControles (
    Tip_Ctr  varchar(3)    NOT NULL,
    Num_Per  varchar(8)    NOT NULL,
    Cod_Cur  smallint      NOT NULL,
    Num_Niv  smallint      NOT NULL,
    Num_Tur  smallint      NOT NULL,
    Cod_Alu  integer       NOT NULL,
    Cod_Usu  integer,
    Rst_Con  text,
    Dat_Con  date,
    Pac_Pro  text,
    Dat_Cri  timestamp(0)  DEFAULT LOCALTIMESTAMP(0),
    CONSTRAINT PkTbRstControles PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Ctr)
);
