-- The server refuses what the booking check would: an active session of a branch's computer never overlaps
-- another of the same computer and date, whoever inserts or reactivates it. Times of day sit on 01/01/1900;
-- intervals are half-open, so a session may start when the previous one ends.
CREATE EXTENSION IF NOT EXISTS btree_gist WITH SCHEMA public;

ALTER TABLE dbo.TbSesAgn
    ADD CONSTRAINT CkTbSesAgn_FimAposInicio CHECK (dHorFim > dHorIni),
    ADD CONSTRAINT CkTbSesAgn_HorasEm1900 CHECK (dHorIni::date = DATE '1900-01-01' AND dHorFim::date = DATE '1900-01-01'),
    ADD CONSTRAINT CkTbSesAgn_FlgAtv CHECK (sFlgAtv IN ('S', 'N')),
    ADD CONSTRAINT ExTbSesAgn_SemSobreposicao EXCLUDE USING gist (
        Sgl_Uni WITH =,
        iNumCpd WITH =,
        tsrange(dDatSes + dHorIni::time, dDatSes + dHorFim::time) WITH &&
    ) WHERE (sFlgAtv = 'S');

CREATE INDEX IxTbSesAgn_UniDatCpd ON dbo.TbSesAgn (Sgl_Uni, dDatSes, iNumCpd);

-- Sessions are booked and cancelled, never rewritten or removed: cancelling keeps the computer's history.
REVOKE ALL ON dbo.TbSesAgn FROM "Usuarios";
GRANT SELECT, INSERT ON dbo.TbSesAgn TO "Usuarios";
GRANT UPDATE (sFlgAtv) ON dbo.TbSesAgn TO "Usuarios";
