-- Companies that sponsor enrolments; read by the authorisation register.
CREATE TABLE dbo.TbEmpZIZOV (
    Cod_EmpZIZOV  integer      NOT NULL,
    Nom_Fan       varchar(50)  NOT NULL,
    CONSTRAINT PkTbEmpZIZOV PRIMARY KEY (Cod_EmpZIZOV)
);
CREATE INDEX IxTbEmpZIZOV_NomFan ON dbo.TbEmpZIZOV (Nom_Fan);

-- Enrolment authorisations issued for a sponsoring company; codes are drawn per
-- period. Flg_Pgt: "S" the company pays the monthly fees, "A" the student.
-- Bound to the register by position.
CREATE TABLE dbo.TbZizovAM (
    Num_Per       varchar(8)    NOT NULL,
    Cod_AM        integer       NOT NULL,
    Cod_Cur       smallint,
    Cod_EmpZIZOV  integer,
    Num_Niv       smallint,
    Sgl_Uni       char(3),
    Dat_AM        timestamp(0),
    Cod_Alu       integer,
    Nom_Alu       varchar(50),
    Flg_Pgt       char(1),
    Per_Dsc       numeric(9,4),
    Dat_Mat       timestamp(0),
    Nom_Emi       varchar(30),
    Num_Alt       integer,
    Dat_Cri       timestamp(0)  DEFAULT LOCALTIMESTAMP(0),
    CONSTRAINT PkTbZizovAM PRIMARY KEY (Num_Per, Cod_AM)
);
