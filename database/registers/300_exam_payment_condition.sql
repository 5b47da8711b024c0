-- The instalment that must be paid before an exam, per period, exam type,
-- due-date set and payment plan.
CREATE TABLE dbo.TbCoPrvPgt (
    Num_Per     varchar(8)  NOT NULL,
    Tip_Prv     varchar(5)  NOT NULL,
    Flg_DatVen  char(2)     NOT NULL,
    Pla_Pgto    smallint    NOT NULL,
    Num_Par     smallint    NOT NULL,
    CONSTRAINT PkTbCoPrvPgt PRIMARY KEY (Num_Per, Tip_Prv, Flg_DatVen, Pla_Pgto)
);
