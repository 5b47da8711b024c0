-- An enrolment's instalments show in the financial record while Flg_FF is 'A'; the enrolment step does not name
-- the column.
ALTER TABLE dbo.TbMatricula ALTER COLUMN Flg_FF SET DEFAULT 'A';
UPDATE dbo.TbMatricula SET Flg_FF = 'A' WHERE Flg_FF IS NULL;
