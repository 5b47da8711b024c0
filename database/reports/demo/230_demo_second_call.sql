-- The second-call and new-chance controls in the demo's current period. The last class with lessons given sits
-- its MPE on its latest lesson day (the class's own date), on which its last student was absent: his second
-- call is booked (the period's second-call date, time, room), has its correcting teacher and a contact result.
-- The period's last other enrolment in a level with MPE is closed to the new chance of MPE, its time and teacher
-- booked and its date left to the period's new-chance date.
CREATE TEMP TABLE DemoSegundaChamada ON COMMIT DROP AS
SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, T.Flg_DiaAul, T.Cod_Pro, A.Dat_Aul
  FROM dbo.TbMatricula M
  JOIN dbo.TbTurmas T ON T.Num_Per = M.Num_Per AND T.Cod_Cur = M.Cod_Cur AND T.Num_Niv = M.Num_Niv
                     AND T.Num_Tur = M.Num_Tur
  JOIN dbo.TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  JOIN dbo.TbCDM C ON C.Cod_CDM = N.Cod_CDM AND strpos(C.Dsc_CDM, 'MPE') > 0
 CROSS JOIN LATERAL (SELECT max(X.Dat_Aul) AS Dat_Aul FROM dbo.TbAulasDadas X
                      WHERE X.Num_Per = M.Num_Per AND X.Cod_Cur = M.Cod_Cur AND X.Num_Niv = M.Num_Niv
                        AND X.Num_Tur = M.Num_Tur) A
 WHERE M.Num_Per = dbo.FnPeriodoDemo(0) AND M.Flg_Mat IN ('MP', 'MD') AND M.Via_HE = 'N'
   AND btrim(M.Sgl_Uni) = (SELECT btrim(P.Sgl_Uni) FROM dbo.TbParametros P LIMIT 1) AND A.Dat_Aul IS NOT NULL
 ORDER BY M.Cod_Cur DESC, M.Num_Niv DESC, M.Num_Tur DESC, M.Cod_Alu DESC
 LIMIT 1;

INSERT INTO dbo.TbExcDatPrv (Num_Per, Tip_Prv, Flg_DiaAul, Cod_Cur, Num_Niv, Num_Tur, Nov_DatPrv)
SELECT D.Num_Per, 'MPE', D.Flg_DiaAul, D.Cod_Cur, D.Num_Niv, D.Num_Tur, D.Dat_Aul::date
  FROM DemoSegundaChamada D
    ON CONFLICT (Num_Per, Tip_Prv, Flg_DiaAul, Cod_Cur, Num_Niv, Num_Tur) DO UPDATE SET Nov_DatPrv = EXCLUDED.Nov_DatPrv;

INSERT INTO dbo.TbFaltaAlu (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Aul)
SELECT D.Num_Per, D.Cod_Cur, D.Num_Niv, D.Num_Tur, D.Cod_Alu, D.Dat_Aul
  FROM DemoSegundaChamada D
    ON CONFLICT DO NOTHING;

INSERT INTO dbo.TbCorrecao2CNC (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv, Dat_Prv, Hor_Prv, Cod_Pro,
                                Num_Sal, Rst_Con)
SELECT D.Num_Per, D.Cod_Cur, D.Num_Niv, D.Num_Tur, D.Cod_Alu, 'MPE',
       (SELECT S.Dat_Prv FROM dbo.TbDatPrv2C S WHERE S.Num_Per = D.Num_Per AND S.Tip_Prv = 'MPE'),
       TIMESTAMP '1900-01-01 14:00', (SELECT min(P.Cod_Pro) FROM dbo.TbProfessor P WHERE P.Cod_Pro IS DISTINCT FROM D.Cod_Pro),
       (SELECT min(S.Num_Sal) FROM dbo.TbSalas S), 'Avisado por telefone; confirmou presença.'
  FROM DemoSegundaChamada D;

CREATE TEMP TABLE DemoNovaChance ON COMMIT DROP AS
SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, T.Cod_Pro
  FROM dbo.TbMatricula M
  JOIN dbo.TbTurmas T ON T.Num_Per = M.Num_Per AND T.Cod_Cur = M.Cod_Cur AND T.Num_Niv = M.Num_Niv
                     AND T.Num_Tur = M.Num_Tur
  JOIN dbo.TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  JOIN dbo.TbCDM C ON C.Cod_CDM = N.Cod_CDM AND strpos(C.Dsc_CDM, 'MPE') > 0
 WHERE M.Num_Per = dbo.FnPeriodoDemo(0) AND M.Flg_Mat IN ('MP', 'MD') AND M.Via_HE = 'N' AND M.Flg_Fec IS NULL
   AND btrim(M.Sgl_Uni) = (SELECT btrim(P.Sgl_Uni) FROM dbo.TbParametros P LIMIT 1)
   AND M.Cod_Alu NOT IN (SELECT D.Cod_Alu FROM DemoSegundaChamada D)
 ORDER BY M.Cod_Cur DESC, M.Num_Niv DESC, M.Num_Tur DESC, M.Cod_Alu DESC
 LIMIT 1;

UPDATE dbo.TbMatricula M SET Flg_Fec = 'NMPE'
  FROM DemoNovaChance D
 WHERE M.Num_Per = D.Num_Per AND M.Cod_Cur = D.Cod_Cur AND M.Num_Niv = D.Num_Niv AND M.Num_Tur = D.Num_Tur
   AND M.Cod_Alu = D.Cod_Alu;

INSERT INTO dbo.TbCorrecao2CNC (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv, Hor_Prv, Cod_Pro)
SELECT D.Num_Per, D.Cod_Cur, D.Num_Niv, D.Num_Tur, D.Cod_Alu, 'NMPE', TIMESTAMP '1900-01-01 10:00',
       coalesce(D.Cod_Pro, (SELECT min(P.Cod_Pro) FROM dbo.TbProfessor P))
  FROM DemoNovaChance D;
