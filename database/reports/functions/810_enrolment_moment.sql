-- The moment an enrolment was made, as the capture and loss reports count it: the payment date and time of its
-- instalment 1 once written off; else the earliest creation of a 100 % scholarship proof of the enrolment; else
-- 31/12/3000, which no deadline reaches.
CREATE OR REPLACE FUNCTION dbo.FnMomentoMatricula(pNumPer varchar, pCodCur integer, pNumNiv integer,
                                                  pNumTur integer, pCodAlu integer)
RETURNS timestamp
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT coalesce((SELECT min(F.Dat_HorPgt) FROM TbFF F
                  WHERE F.Num_Per = pNumPer AND F.Cod_Cur = pCodCur AND F.Num_Niv = pNumNiv AND F.Num_Tur = pNumTur
                    AND F.Cod_Alu = pCodAlu AND F.Num_Par = 1 AND F.Cod_Bxa IS NOT NULL AND F.Dat_Pgt IS NOT NULL),
                (SELECT min(B.Dat_Cri) FROM TbFCB B
                  WHERE B.Num_Per = pNumPer AND B.Cod_Cur = pCodCur AND B.Num_Niv = pNumNiv AND B.Num_Tur = pNumTur
                    AND B.Cod_Alu = pCodAlu AND B.Per_FCB = 100),
                TIMESTAMP '3000-12-31')
$$;

REVOKE EXECUTE ON FUNCTION dbo.FnMomentoMatricula(varchar, integer, integer, integer, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.FnMomentoMatricula(varchar, integer, integer, integer, integer) TO "Usuarios";
