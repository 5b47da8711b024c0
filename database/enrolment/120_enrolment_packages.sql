-- Enrolment packages: a student's enrolments priced together. An enrolment belongs
-- to at most one package; packages are numbered per student.
CREATE TABLE dbo.TbPacMat (
    Cod_Pac      integer       NOT NULL,
    Num_Per      varchar(8)    NOT NULL,
    Cod_Cur      smallint      NOT NULL,
    Num_Niv      smallint      NOT NULL,
    Num_Tur      smallint      NOT NULL,
    Cod_Alu      integer       NOT NULL,
    Cod_Grp      smallint      NOT NULL,
    Dat_VigIni   timestamp(0)  NOT NULL,
    Pla_Pgto     smallint      NOT NULL,
    Vencimentos  varchar(170),
    Dat_Cri      timestamp(0)  DEFAULT LOCALTIMESTAMP(0),
    CONSTRAINT PkTbPacMat PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu)
);
CREATE INDEX IxTbPacMat_CodAluCodPac ON dbo.TbPacMat (Cod_Alu, Cod_Pac);
