-- Payment plans of a period (plan n = n instalments) with their surcharge and
-- the course types they apply to ("R", "V", "E"; "F" for the course line).
-- Bound by position; the fifth column is not used by the register.
CREATE TABLE dbo.TbPlanoPgto (
    Num_Per     varchar(8)    NOT NULL,
    Pla_Pgto    smallint      NOT NULL,
    Per_Acr     numeric(9,4),
    Flg_TipCur  varchar(3),
    Dsc_Obs     varchar(50),
    iDiaVntLV   smallint,
    CONSTRAINT PkTbPlanoPgto PRIMARY KEY (Num_Per, Pla_Pgto)
);

-- Due dates of the instalments of a plan: the standard set and four alternative
-- sets chosen per enrolment ("PA", "A1" to "A4"). Instalment 1 is paid at enrolment.
CREATE TABLE dbo.TbDatVen (
    Num_Per   varchar(8)  NOT NULL,
    Pla_Pgto  smallint    NOT NULL,
    Num_Par   smallint    NOT NULL,
    Dat_Ven   date,
    Dat_Alt1  date,
    Dat_Alt2  date,
    Dat_Alt3  date,
    Dat_Alt4  date,
    CONSTRAINT PkTbDatVen PRIMARY KEY (Num_Per, Pla_Pgto, Num_Par)
);
