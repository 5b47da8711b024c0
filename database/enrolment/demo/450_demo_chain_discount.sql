-- Student 10's first-level instalments carry her relatives'-chain share, which the server now derives from the
-- chain and the instalments' mark.
UPDATE dbo.TbFF SET Flg_DesCPB = 'S' WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 10 AND Num_Niv = 1;
SELECT dbo.FnAplicaDescontoFF(dbo.FnPeriodoDemo(0), 10);
