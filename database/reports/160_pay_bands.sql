-- Variable-pay bands of the enrolling staff per branch, period and language:
-- ranks of the enrolment within the branch and the value paid per enrolment.
CREATE TABLE dbo.TbFxaRemVar (
    Sgl_Uni  char(3)        NOT NULL,
    Num_Per  varchar(8)     NOT NULL,
    Cod_Idi  char(1)        NOT NULL,
    nIniFxa  integer        NOT NULL,
    nFimFxa  integer,
    nVlrRem  numeric(12,2),
    CONSTRAINT PkTbFxaRemVar PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Idi, nIniFxa)
);
