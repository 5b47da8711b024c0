-- The enrolment date rule: the payment date of the enrolment's first instalment; else the earliest date of a
-- full scholarship proof of the enrolment; else the day its first instalment was created; else none.
-- FnDatasMatricula applies it to the enrolments of a period in one grouped pass over their instalments and
-- full proofs (an enrolment with neither has no row), giving also the highest discount of each enrolment's
-- instalments. Plain SQL without settings so that the planner inlines it into a query: a join leaves out the
-- columns it does not read, and a key it filters on reaches both reads as an index condition; hence every name
-- is qualified.
DROP FUNCTION IF EXISTS dbo.FnDataMatricula(varchar, integer, integer, integer, integer);
DROP FUNCTION IF EXISTS dbo.FnDatasMatricula(varchar);
CREATE FUNCTION dbo.FnDatasMatricula(pNumPer varchar)
RETURNS TABLE (Cod_Alu integer, Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint, Dat_Mat date,
               Per_Des numeric)
LANGUAGE sql STABLE
AS $$
    SELECT U.Cod_Alu, U.Cod_Cur, U.Num_Niv, U.Num_Tur,
           COALESCE(min(U.Dat_Pgt) FILTER (WHERE U.Num_Par = 1), min(U.Dat_FCB),
                    min(U.Dat_Cri) FILTER (WHERE U.Num_Par = 1)::date),
           max(U.Per_Des)
      FROM (SELECT F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Num_Par, F.Dat_Pgt, F.Dat_Cri, F.Per_Des,
                   NULL::date AS Dat_FCB
              FROM dbo.TbFF F
             WHERE F.Num_Per = pNumPer
            UNION ALL
            SELECT B.Cod_Alu, B.Cod_Cur, B.Num_Niv, B.Num_Tur, NULL, NULL, NULL, NULL, B.Dat_FCB
              FROM dbo.TbFCB B
             WHERE B.Num_Per = pNumPer AND B.Per_FCB = 100) U
     GROUP BY U.Cod_Alu, U.Cod_Cur, U.Num_Niv, U.Num_Tur
$$;

CREATE OR REPLACE FUNCTION dbo.SpObtemDataMat(pNumPer varchar, pCodAlu integer, pCodCur integer, pNumNiv integer,
                                              pNumTur integer, OUT DatMat timestamp(0))
LANGUAGE sql STABLE AS $$
    SELECT D.Dat_Mat FROM dbo.FnDatasMatricula(pNumPer) D
     WHERE D.Cod_Alu = pCodAlu AND D.Cod_Cur = pCodCur AND D.Num_Niv = pNumNiv AND D.Num_Tur = pNumTur
$$;
