-- The demo's statistics: every statistic of the branch's current period refreshed as "&ATUALIZAR" does it,
-- EOR against the two periods before, ECMP for the three periods up to the current one, EPP over the history,
-- EMLV for the course line and EMM's stamp.
SELECT dbo.SpEstETIP(P.Num_PerAtu), dbo.SpEstEDN(P.Num_PerAtu), dbo.SpEstERN(P.Num_PerAtu),
       dbo.SpEstEAN(P.Num_PerAtu), dbo.SpEstEMAMEN(P.Num_PerAtu), dbo.SpEstEMAMEG(P.Num_PerAtu),
       dbo.SpEstEDMA(P.Num_PerAtu), dbo.SpEstENNA(P.Num_PerAtu), dbo.SpEstEMIS(P.Num_PerAtu),
       dbo.SpEstEMD(P.Num_PerAtu), dbo.SpEstEAI(P.Num_PerAtu),
       dbo.SpEstEOR(P.Num_PerAtu, dbo.FnPeriodoDemo(-1), dbo.FnPeriodoDemo(-2)),
       dbo.SpEstGravaDatHorAtu('EMM', P.Num_PerAtu)
  FROM dbo.TbParametros P;
SELECT dbo.SpEstECMP(A.Num_Per)
  FROM unnest(ARRAY[dbo.FnPeriodoDemo(-2), dbo.FnPeriodoDemo(-1), dbo.FnPeriodoDemo(0)]) A(Num_Per);
SELECT dbo.SpEstEPP();
SELECT dbo.SpEstEMLV('9999/9');
