-- The due-date list of an enrolment as the control lists show it: "Na matrícula" once it has instalments, then
-- each dated instalment's due date (dd/mm/yyyy) by plan and instalment number; NULL without instalments, at
-- most 170 characters.
CREATE OR REPLACE FUNCTION dbo.FnDatVenctos(pNumPer varchar, pCodCur integer, pNumNiv integer, pNumTur integer,
                                            pCodAlu integer)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
    SELECT left('Na matrícula' || coalesce(string_agg(' ; ' || to_char(F.Dat_Ven, 'DD/MM/YYYY'), ''
                                                      ORDER BY F.Pla_Pgto, F.Num_Par)
                                               FILTER (WHERE F.Dat_Ven IS NOT NULL), ''), 170)
      FROM TbFF F
     WHERE F.Num_Per = pNumPer AND F.Cod_Cur = pCodCur AND F.Num_Niv = pNumNiv AND F.Num_Tur = pNumTur
       AND F.Cod_Alu = pCodAlu
    HAVING count(*) > 0
$$;
