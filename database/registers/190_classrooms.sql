-- Classrooms of the branch.
CREATE TABLE dbo.TbSalas (
    Num_Sal  integer  NOT NULL,
    CONSTRAINT PkTbSalas PRIMARY KEY (Num_Sal)
);
