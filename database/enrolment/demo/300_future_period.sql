-- The next term is already registered with its payment plans, so that the list of interested people can move
-- an entry to it ("LIEV - PERÍODO FUTURO").
INSERT INTO dbo.TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul, Per_JurMor, Tip_JurMor, Num_DiaAtr, Flg_Fxo)
VALUES ('2027/1', '2027-01-04', '2027-02-12', 2, 1, 'C', 30, 'F');

INSERT INTO dbo.TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES
    ('2027/1', 1, 0, 'RVE'), ('2027/1', 3, 0, 'RV'), ('2027/1', 5, 5, 'R');
UPDATE dbo.TbDatVen d
   SET Dat_Ven = (pe.Dat_PriAul + ((d.Num_Par - 1) || ' months')::interval)::date + 5,
       Dat_Alt1 = (pe.Dat_PriAul + ((d.Num_Par - 1) || ' months')::interval)::date + 15
  FROM dbo.TbPeriodos pe
 WHERE pe.Num_Per = d.Num_Per AND d.Num_Per = '2027/1';
