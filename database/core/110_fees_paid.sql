-- Fees paid by a student: one row per fee item booked by a cash-desk receipt.
-- Read by the follow-up controls and by the clean-up of orphan student records.
CREATE TABLE dbo.TbTaxasPagas (
    Cod_Alu  integer      NOT NULL,
    Cod_Tax  integer      NOT NULL,
    Dat_Pgt  timestamp(0),
    Qtd      integer,
    Cod_Usu  integer
);
CREATE INDEX IxTbTaxasPagas_CodAlu ON dbo.TbTaxasPagas (Cod_Alu);
