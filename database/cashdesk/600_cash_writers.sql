-- The authentication numbers of a bulletin's movements are drawn from this counter, so they are unique per
-- bulletin without reading MAX(); the row stays locked until the drawing transaction ends.
ALTER TABLE dbo.TbBCX ADD COLUMN Num_AutUlt integer NOT NULL DEFAULT 0;

-- Bulletins and consolidated cashes are dated by day.
ALTER TABLE dbo.TbBCX ADD CONSTRAINT CkTbBCX_DatSemHora CHECK (Dat_BCX = date_trunc('day', Dat_BCX));
ALTER TABLE dbo.TbCCF ADD CONSTRAINT CkTbCCF_DatSemHora CHECK (Dat_CCF = date_trunc('day', Dat_CCF));
-- One consolidated cash per branch and day: two workstations opening the day's first bulletin share it.
CREATE UNIQUE INDEX UqTbCCF_Data ON dbo.TbCCF (Sgl_Uni, Dat_CCF);
CREATE INDEX IxTbBCX_Operador ON dbo.TbBCX (Sgl_Uni, Cod_Usu, Flg_Sta);
CREATE INDEX IxTbBCX_Icp ON dbo.TbBCX (Sgl_Uni, Flg_Icp, Num_BCX);
