-- The enrolment date rule: the payment date of the enrolment's first instalment; else the earliest date of a
-- full scholarship proof of the enrolment; else the day its first instalment was created; else none.
-- FnDataDescontoMatriculas applies it to the enrolments of a period in one grouped pass over their instalments
-- and full proofs (an enrolment with neither has no row); with pComDesconto it gives also the highest discount
-- of each enrolment's instalments, else it reads only the first instalments (Per_Des null). Plain SQL without
-- settings so that the planner inlines it into a query: a key it filters on reaches both reads as an index
-- condition; hence every name is qualified.
DROP FUNCTION IF EXISTS dbo.FnDataMatricula(varchar, integer, integer, integer, integer);
CREATE OR REPLACE FUNCTION dbo.FnDataDescontoMatriculas(pNumPer varchar, pComDesconto boolean)
RETURNS TABLE (Cod_Alu integer, Cod_Cur smallint, Num_Niv smallint, Num_Tur smallint, Dat_Mat date,
               Per_Des numeric)
LANGUAGE sql STABLE
AS $$
    SELECT U.Cod_Alu, U.Cod_Cur, U.Num_Niv, U.Num_Tur,
           COALESCE(min(U.Dat_Pgt) FILTER (WHERE U.Num_Par = 1), min(U.Dat_FCB),
                    min(U.Dat_Cri) FILTER (WHERE U.Num_Par = 1)::date),
           CASE WHEN pComDesconto THEN max(U.Per_Des) END
      FROM (SELECT F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Num_Par, F.Dat_Pgt, F.Dat_Cri, F.Per_Des,
                   NULL::date AS Dat_FCB
              FROM dbo.TbFF F
             WHERE F.Num_Per = pNumPer AND (pComDesconto OR F.Num_Par = 1)
            UNION ALL
            SELECT B.Cod_Alu, B.Cod_Cur, B.Num_Niv, B.Num_Tur, NULL, NULL, NULL, NULL, B.Dat_FCB
              FROM dbo.TbFCB B
             WHERE B.Num_Per = pNumPer AND B.Per_FCB = 100) U
     GROUP BY U.Cod_Alu, U.Cod_Cur, U.Num_Niv, U.Num_Tur
$$;

-- One enrolment's date and, with pComDesconto, its highest discount (null without them), always one row: the
-- rule above at one key. Inlined into a LATERAL join it is dropped when neither column is read.
CREATE OR REPLACE FUNCTION dbo.FnDataMatricula(pNumPer varchar, pCodAlu integer, pCodCur integer, pNumNiv integer,
                                               pNumTur integer, pComDesconto boolean)
RETURNS TABLE (Dat_Mat date, Per_Des numeric)
LANGUAGE sql STABLE
AS $$
    SELECT max(D.Dat_Mat), max(D.Per_Des)
      FROM dbo.FnDataDescontoMatriculas(pNumPer, pComDesconto) D
     WHERE D.Cod_Alu = pCodAlu AND D.Cod_Cur = pCodCur AND D.Num_Niv = pNumNiv AND D.Num_Tur = pNumTur
$$;

CREATE OR REPLACE FUNCTION dbo.SpObtemDataMat(pNumPer varchar, pCodAlu integer, pCodCur integer, pNumNiv integer,
                                              pNumTur integer, OUT DatMat timestamp(0))
LANGUAGE sql STABLE AS $$
    SELECT D.Dat_Mat FROM dbo.FnDataMatricula(pNumPer, pCodAlu, pCodCur, pNumNiv, pNumTur, false) D
$$;
