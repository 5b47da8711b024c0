-- The audits' demo: two first instalments of the current period returned to their students, a balance entry
-- written after the closed record was closed, and an English revision course with a class of the current period
-- for a student sent to it ("CR").
UPDATE dbo.TbFF F
   SET Dat_Dvl = current_date - 3, Dsc_MotDvl = 'DESISTÊNCIA ANTES DO INÍCIO', Cod_UsuDvl = 2, Sgl_Uni = 'CEN'
 WHERE (F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par) IN (
       SELECT P.Num_Per, P.Cod_Alu, P.Cod_Cur, P.Num_Niv, P.Num_Tur, P.Pla_Pgto, P.Num_Par
         FROM dbo.TbFF P
        WHERE P.Num_Per = dbo.FnPeriodoDemo(0) AND P.Num_Par = 1 AND P.Cod_Bxa IS NOT NULL
        ORDER BY P.Cod_Alu DESC
        LIMIT 2);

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
