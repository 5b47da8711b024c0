-- Schooling grades of the branch's public; codes come from the sequence "Cod_Esc".
CREATE TABLE dbo.TbEscolaridade (
    Cod_Esc  integer      NOT NULL,
    Dsc_Esc  varchar(80)  NOT NULL,
    CONSTRAINT PkTbEscolaridade PRIMARY KEY (Cod_Esc)
);
CREATE INDEX IxTbEscolaridade_DscEsc ON dbo.TbEscolaridade (Dsc_Esc);

-- Regular-course levels recommended for a schooling grade, with the term of the
-- year (1 to 8), its note and the appropriate course. Bound by position.
CREATE TABLE dbo.TbEscNiv (
    Cod_Esc  integer      NOT NULL,
    Cod_Cur  smallint     NOT NULL,
    Num_Niv  smallint     NOT NULL,
    Per      smallint     NOT NULL,
    Obs      varchar(30),
    Cur_Api  varchar(30)  NOT NULL,
    CONSTRAINT PkTbEscNiv PRIMARY KEY (Cod_Esc, Cod_Cur, Num_Niv)
);
