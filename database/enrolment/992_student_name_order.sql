-- The student search lists the students whose name begins with what was typed, in dictionary order. This index
-- reads them in that order without a sort: the name in its collation, then its capitals in byte order, so that a
-- prefix bounds the scan by both and checks the capitals inside the index; it carries the columns the search
-- lists, so the table is not read. Without it the search sorted every name it found by the collation and made
-- them capitals again one by one, twice the work of the same search in byte order.
CREATE INDEX IxTbAlunos_NomAluOrdem ON dbo.TbAlunos (Nom_Alu, upper(Nom_Alu) text_pattern_ops)
    INCLUDE (Cod_Alu, Nom_Pai, Nom_Mae, Dat_Nas);
