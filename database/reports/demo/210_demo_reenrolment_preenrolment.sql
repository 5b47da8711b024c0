-- The re-enrolment campaign and the pre-enrolments of the demo branch. In the current period's re-enrolment
-- control: ANA PAULA (already pre-enrolled for the next period in the next level: she may leave the control),
-- BRUNO (failed, a contact recorded), CARLA (pre-enrolled for the next period only in Spanish: she stays) and
-- DANIEL. In the pre-enrolment control: a new student's expired pre-enrolment of the current period beside
-- FELIPE's valid one, and the next period's pre-enrolments of ANA PAULA (returning, valid) and CARLA (new in
-- Spanish, expired), with a contact.
UPDATE dbo.TbMatricula M
   SET Flg_CGR = 'S', Flg_Fec = CASE WHEN M.Cod_Alu = 2 THEN 'REPR' ELSE M.Flg_Fec END
  FROM (VALUES (1, 1, 1, 1), (1, 1, 1, 2), (1, 1, 2, 3), (1, 2, 1, 4)) AS c (Cod_Cur, Num_Niv, Num_Tur, Cod_Alu)
 WHERE M.Num_Per = dbo.FnPeriodoDemo(0) AND M.Cod_Cur = c.Cod_Cur AND M.Num_Niv = c.Num_Niv
   AND M.Num_Tur = c.Num_Tur AND M.Cod_Alu = c.Cod_Alu;

INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Nom_Mae, Flg_Res, End_Res,
                          Bai_Res, Cid_Res, UF_Res, CEP_Res, Dat_Cri) VALUES
    (2101, 'MARCELA VIEIRA', 'F', '2002-05-21', 'CEN', 'A', '(21) 2555-2101', 'TERESA VIEIRA', 'M',
     'RUA GONÇALVES DIAS, 30', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20050-030', current_date - 20);

-- Written through the enrolment trigger (places); no plan chosen yet, so no instalments.
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Dat_ValPreMat,
                             Flg_CAA) VALUES
    (dbo.FnPeriodoDemo(0), 1, 1, 2, 2101, 'F', 'CEN', 'PM', current_date - 5, 'N'),
    (dbo.FnPeriodoDemo(1), 1, 2, 1, 1, 'F', 'CEN', 'PM', current_date + 12, 'N'),
    (dbo.FnPeriodoDemo(1), 2, 1, 1, 3, 'F', 'CEN', 'PM', current_date - 1, 'N');

INSERT INTO dbo.TbRstControles (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Usu, Rst_Con, Dat_Con)
SELECT c.Tip_Ctr, c.Num_Per, c.Cod_Cur, c.Num_Niv, c.Num_Tur, c.Cod_Alu, 1, c.Rst_Con, current_date - c.Dias
  FROM (VALUES ('CGR', dbo.FnPeriodoDemo(0), 1, 1, 1, 2, 'Vai refazer o nível; volta a ligar na próxima semana.', 4),
               ('CPV', dbo.FnPeriodoDemo(1), 2, 1, 1, 3, 'Pediu mais prazo para decidir o horário.', 2),
               ('CPV', dbo.FnPeriodoDemo(0), 1, 1, 2, 2101, 'Não atendeu.', 1))
    AS c (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Rst_Con, Dias);
