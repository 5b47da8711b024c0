-- Teachers available for substitution in a period: free shifts per weekday
-- ("M", "T", "N") and the networks the teacher substitutes in.
CREATE TABLE dbo.TbDspProf (
    Num_Per  varchar(8)  NOT NULL,
    Cod_Pro  integer     NOT NULL,
    Flg_Seg  varchar(3),
    Flg_Ter  varchar(3),
    Flg_Qua  varchar(3),
    Flg_Qui  varchar(3),
    Flg_Sex  varchar(3),
    Flg_Sab  varchar(3),
    Flg_PX   char(1),
    Flg_QB   char(1),
    CONSTRAINT PkTbDspProf PRIMARY KEY (Num_Per, Cod_Pro)
);

-- Exam scales: the teacher who corrects, applies the oral exam or invigilates
-- the exam of each class ("C", "A", "F") for an exam code ("MPE", "MPO", "FE", "FO").
CREATE TABLE dbo.TbEscalaProf (
    Num_Per  varchar(8)  NOT NULL,
    Cod_Cur  smallint    NOT NULL,
    Num_Niv  smallint    NOT NULL,
    Num_Tur  smallint    NOT NULL,
    Tip_Prv  varchar(5)  NOT NULL,
    Tip_Ecl  char(1)     NOT NULL,
    Cod_Pro  integer,
    Dat_Lev  date,
    Dat_Dev  date,
    CONSTRAINT PkTbEscalaProf PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Tip_Prv, Tip_Ecl)
);
