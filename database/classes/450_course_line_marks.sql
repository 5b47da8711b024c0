-- A lesson's marks lie between 0 and 100 (NaN refused); the two "OK" columns hold "S" or "N".
ALTER TABLE dbo.TbLicMatLV
    ADD CONSTRAINT CkTbLicMatLV_Notas CHECK (
        (nNotBP IS NULL OR nNotBP BETWEEN 0 AND 100) AND (nNotRT IS NULL OR nNotRT BETWEEN 0 AND 100)
        AND (nNotAO IS NULL OR nNotAO BETWEEN 0 AND 100) AND (nNotAD IS NULL OR nNotAD BETWEEN 0 AND 100)
        AND (nNotEX IS NULL OR nNotEX BETWEEN 0 AND 100) AND (nNotFin IS NULL OR nNotFin BETWEEN 0 AND 100)),
    ADD CONSTRAINT CkTbLicMatLV_Flags CHECK (coalesce(sFlgEX, 'N') IN ('S', 'N') AND coalesce(sFlgLC, 'N') IN ('S', 'N'));
