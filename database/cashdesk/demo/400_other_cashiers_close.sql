-- The other cashiers end their day: CARLA_SOUZA's and RENATA_DIAS's bulletins are closed as the desk closes
-- one (their pre-dated cheques taken out, the composition stored from the book), so that whoever walks the demo
-- closes his own bulletin and then the day's CCF.
SELECT dbo.FnFechaBCX(B.Sgl_Uni, B.Num_BCX)
  FROM dbo.TbBCX B
 WHERE B.Sgl_Uni = 'CEN' AND B.Num_BCX IN (5, 6) AND B.Flg_Sta = 'A'
 ORDER BY B.Num_BCX;
