-- Database changes of version 2.2: the alternative due-date sets of the payment plans, the set each
-- enrolment uses, and the stock movements' price indexes. Every change checks for itself, so the script can
-- run again on a database that already has them.

ALTER TABLE dbo.TbDatVen ADD COLUMN IF NOT EXISTS Dat_Alt1 date;
ALTER TABLE dbo.TbDatVen ADD COLUMN IF NOT EXISTS Dat_Alt2 date;
ALTER TABLE dbo.TbDatVen ADD COLUMN IF NOT EXISTS Dat_Alt3 date;
ALTER TABLE dbo.TbDatVen ADD COLUMN IF NOT EXISTS Dat_Alt4 date;

ALTER TABLE dbo.TbMatricula ADD COLUMN IF NOT EXISTS Flg_DatVen char(2);
-- Enrolments written before the alternative sets existed use the main set.
UPDATE dbo.TbMatricula SET Flg_DatVen = 'PA' WHERE Flg_DatVen IS NULL;

CREATE INDEX IF NOT EXISTS akTbMovEtq_Prc_Cmp ON dbo.TbMovEtq (Prc_Cmp);
CREATE INDEX IF NOT EXISTS akTbMovEtq_Vlr_CstMed ON dbo.TbMovEtq (Vlr_CstMed);
