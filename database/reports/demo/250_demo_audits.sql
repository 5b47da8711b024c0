-- The audits' demo: the first instalments of the current period of EDUARDA MENDES and JOÃO PEREIRA, all they paid
-- at the desk, refunded there three days ago, a balance entry written after the closed record was closed, and an
-- English revision course with a class of the current period for a student sent to it ("CR").
-- The supervisor's bulletin of that day opened with the change carried from the bulletins before it.
SELECT dbo.FnDemoBoletimPassado('CEN', 10, current_date - 3);
UPDATE dbo.TbBCX SET Vlr_SldIni = 2500.00, Vlr_SldDin = 2500.00, Vlr_SldTot = 2500.00
 WHERE Sgl_Uni = 'CEN' AND Num_BCX = 10;
SELECT dbo.FnDemoDevolveParcelas('CEN', 10, current_date - 3 + time '11:00', 'DESISTÊNCIA ANTES DO INÍCIO',
    ARRAY(SELECT f FROM dbo.TbFF f WHERE f.Num_Per = dbo.FnPeriodoDemo(0) AND f.Cod_Alu IN (5, 9001) AND f.Num_Par = 1));

INSERT INTO dbo.TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu,
                             Dat_Cri)
SELECT M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Dat_FecFF + interval '1 day', 35.00, 'D', 'AJUSTE APÓS FECHAMENTO', 2,
       M.Dat_FecFF + interval '1 day'
  FROM dbo.TbMatricula M
 WHERE M.Num_Per = dbo.FnPeriodoDemo(0) AND M.Flg_FF = 'F' AND M.Dat_FecFF IS NOT NULL;

INSERT INTO dbo.TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES
    (30, 'I', 'REVI', 'REVISÃO DE INGLÊS', 'A', 'V', 30);
UPDATE dbo.TbCtrSequencia SET Num_Seq = greatest(Num_Seq, 30) WHERE Nom_Seq = 'COD_CUR';
INSERT INTO dbo.TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES
    (30, 1, 30, 'REV1', 'A', 'REV I', 'S');
INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Flg_DiaAul, Dat_PriAul, Dat_UltAul,
                          Num_VagDsp, Sgl_Uni, Cod_UF)
SELECT dbo.FnPeriodoDemo(0), 30, 1, 1, 1, 10, '7', dbo.FnFimPeriodoDemo(0) - 20, dbo.FnFimPeriodoDemo(0), 10, 'CEN', 'RJ';

UPDATE dbo.TbMatricula M
   SET Flg_Fec = 'CR', Not_MPE = 4.5, Not_MPO = 5.0, Not_FE = 4.0, Not_FO = 5.5
 WHERE (M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu) = (
       SELECT E.Num_Per, E.Cod_Cur, E.Num_Niv, E.Num_Tur, E.Cod_Alu
         FROM dbo.TbMatricula E
        WHERE E.Num_Per = dbo.FnPeriodoDemo(0) AND E.Cod_Cur = 1 AND btrim(E.Flg_Mat) = 'MP' AND E.Via_HE = 'N'
          AND E.Flg_Fec IS NULL
        ORDER BY E.Cod_Alu
        LIMIT 1);
