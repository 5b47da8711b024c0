-- Scholarship and agreement types of a period; Flg_Alt "N" marks a type that
-- cannot be deleted.
CREATE TABLE dbo.TbTipBolsa (
    Num_Per     varchar(8)   NOT NULL,
    Cod_TipBol  integer      NOT NULL,
    Nom_Cam     varchar(40)  NOT NULL,
    Nom_Org     varchar(20),
    Flg_Alt     char(1),
    CONSTRAINT PkTbTipBolsa PRIMARY KEY (Num_Per, Cod_TipBol)
);
