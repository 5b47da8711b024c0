-- The enrolment date of an enrolment: the payment date of its first instalment; else the earliest date of a
-- full scholarship proof of the enrolment; else the day its first instalment was created; else NULL. Always one
-- row. Plain SQL without settings so that the planner inlines it into a query (one index probe per enrolment,
-- dropped when the date is not read); hence every name is qualified.
CREATE OR REPLACE FUNCTION dbo.FnDataMatricula(pNumPer varchar, pCodAlu integer, pCodCur integer, pNumNiv integer,
                                               pNumTur integer)
RETURNS TABLE (Dat_Mat date)
LANGUAGE sql STABLE
AS $$
    SELECT COALESCE(min(F.Dat_Pgt),
                    (SELECT min(B.Dat_FCB) FROM dbo.TbFCB B
                      WHERE B.Num_Per = pNumPer AND B.Cod_Alu = pCodAlu AND B.Cod_Cur = pCodCur
                        AND B.Num_Niv = pNumNiv AND B.Num_Tur = pNumTur AND B.Per_FCB = 100),
                    min(F.Dat_Cri)::date)
      FROM dbo.TbFF F
     WHERE F.Num_Per = pNumPer AND F.Cod_Alu = pCodAlu AND F.Cod_Cur = pCodCur AND F.Num_Niv = pNumNiv
       AND F.Num_Tur = pNumTur AND F.Num_Par = 1
$$;

CREATE OR REPLACE FUNCTION dbo.SpObtemDataMat(pNumPer varchar, pCodAlu integer, pCodCur integer, pNumNiv integer,
                                              pNumTur integer, OUT DatMat timestamp(0))
LANGUAGE sql STABLE AS $$
    SELECT D.Dat_Mat FROM dbo.FnDataMatricula(pNumPer, pCodAlu, pCodCur, pNumNiv, pNumTur) D
$$;
