-- An active session has its day, start and end: without one of them its interval is unbounded, and it would
-- block its computer on every day without showing in any day's grid.
ALTER TABLE dbo.TbSesAgn ADD CONSTRAINT CkTbSesAgn_PeriodoInformado
    CHECK (sFlgAtv IS DISTINCT FROM 'S' OR (dDatSes IS NOT NULL AND dHorIni IS NOT NULL AND dHorFim IS NOT NULL))
    NOT VALID;
