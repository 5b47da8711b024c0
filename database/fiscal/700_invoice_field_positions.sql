-- Where the fields of the pre-printed invoice form are printed, per branch: the distance in millimetres from the
-- sheet's left and top edges to the field's top-left corner. A field without a row keeps the program's default.
CREATE TABLE dbo.TbPosCamposNF (
    Sgl_Uni     char(3)        NOT NULL,
    Nom_Cmp     varchar(30)    NOT NULL,
    Pos_Esq     numeric(6,1)   NOT NULL,
    Pos_Top     numeric(6,1)   NOT NULL,
    CONSTRAINT PkTbPosCamposNF PRIMARY KEY (Sgl_Uni, Nom_Cmp)
);
