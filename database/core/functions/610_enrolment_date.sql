-- The enrolment date of an enrolment: the payment date of its first instalment; else the earliest date of a
-- full scholarship proof of the enrolment; else the day its first instalment was created; else NULL.
CREATE OR REPLACE FUNCTION dbo.SpObtemDataMat(pNumPer varchar, pCodAlu integer, pCodCur integer, pNumNiv integer,
                                   pNumTur integer, OUT DatMat timestamp(0))
LANGUAGE plpgsql STABLE AS $$
BEGIN
    SELECT min(F.Dat_Pgt) INTO DatMat
      FROM dbo.TbFF F
     WHERE F.Num_Per = pNumPer AND F.Cod_Alu = pCodAlu AND F.Cod_Cur = pCodCur
       AND F.Num_Niv = pNumNiv AND F.Num_Tur = pNumTur AND F.Num_Par = 1 AND F.Dat_Pgt IS NOT NULL;
    IF DatMat IS NULL THEN
        SELECT min(B.Dat_FCB) INTO DatMat
          FROM dbo.TbFCB B
         WHERE B.Num_Per = pNumPer AND B.Cod_Alu = pCodAlu AND B.Cod_Cur = pCodCur
           AND B.Num_Niv = pNumNiv AND B.Num_Tur = pNumTur AND B.Per_FCB = 100;
    END IF;
    IF DatMat IS NULL THEN
        SELECT min(F.Dat_Cri)::date INTO DatMat
          FROM dbo.TbFF F
         WHERE F.Num_Per = pNumPer AND F.Cod_Alu = pCodAlu AND F.Cod_Cur = pCodCur
           AND F.Num_Niv = pNumNiv AND F.Num_Tur = pNumTur AND F.Num_Par = 1;
    END IF;
END
$$;
