-- Sirnel's ex-student search looks up each student's enrolments by period: the latest before a period, and
-- whether there is one in two given periods.
CREATE INDEX IxTbMatricula_CodAluNumPer ON dbo.TbMatricula (Cod_Alu, Num_Per);
