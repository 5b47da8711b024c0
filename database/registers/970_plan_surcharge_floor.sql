-- A plan's surcharge may be negative (a discount for paying in fewer instalments), never a discount of the
-- whole value or more: the plan's instalments would then cost nothing, or less.
ALTER TABLE dbo.TbPlanoPgto ADD CONSTRAINT CkTbPlanoPgto_PerAcrMinimo CHECK (Per_Acr > -100) NOT VALID;
