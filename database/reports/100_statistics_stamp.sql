-- Moment of the last refresh of each enrolment statistic per branch and period.
CREATE TABLE dbo.TbAtuEst (
    Sgl_Uni  char(3)       NOT NULL,
    Num_Per  varchar(8)    NOT NULL,
    sCodEst  varchar(6)    NOT NULL,
    dDatAtu  timestamp(0),
    CONSTRAINT PkTbAtuEst PRIMARY KEY (Sgl_Uni, Num_Per, sCodEst)
);
