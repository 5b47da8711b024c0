-- Virtual revenue and cost of the existing teachers per regular level of a period.
CREATE TABLE dbo.TbCDP (
    Sgl_Uni     char(3)        NOT NULL,
    Num_Per     varchar(8)     NOT NULL,
    Cod_Cur     smallint       NOT NULL,
    Num_Niv     smallint       NOT NULL,
    Qtd_Tur     integer,
    Med_ARCAnt  numeric(12,4),
    Vlr_IntMen  numeric(12,2),
    Vlr_RecVir  numeric(12,2),
    Vlr_SalPro  numeric(12,2),
    CONSTRAINT PkTbCDP PRIMARY KEY (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv)
);

-- Trial teacher of each class used to simulate the teacher cost of a period.
-- The key lets a second trial generation keep the teachers already chosen.
CREATE TABLE dbo.TbDespProfCurRegTen (
    Num_Per  varchar(8)  NOT NULL,
    Cod_Cur  smallint    NOT NULL,
    Num_Niv  smallint    NOT NULL,
    Num_Tur  smallint    NOT NULL,
    Cod_Pro  integer,
    CONSTRAINT PkTbDespProfCurRegTen PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur)
);
