-- The debtor control's demo: three students of ADU1.2 on plan 5 whose instalments fell behind (the first one
-- never received, the second and third overdue, the third of TIAGO with its fine released), two of them with the
-- result of a collection call; their letters go to the father, the mother and the student himself.
INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Nom_Pai, Nom_Mae, Flg_Res,
                          Tel_RsdRes, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Dat_Cri) VALUES
    (2201, 'RAFAEL TAVARES', 'M', '2009-04-21', 'CEN', 'A', '(21) 2555-2201', 'ROBERTO TAVARES', 'CÍNTIA TAVARES', 'P',
     '(21) 99555-2201', 'RUA BENTO LISBOA, 40', 'CATETE', 'RIO DE JANEIRO', 'RJ', '22221-011',
     dbo.FnInicioPeriodoDemo(0) - 5),
    (2202, 'SOFIA BRANDÃO', 'F', '2010-09-02', 'CEN', 'A', '(21) 2555-2202', 'ALEXANDRE BRANDÃO', 'HELENA BRANDÃO',
     'M', '(21) 99555-2202', 'RUA PEDRO AMÉRICO, 18', 'CATETE', 'RIO DE JANEIRO', 'RJ', '22211-200',
     dbo.FnInicioPeriodoDemo(0) - 5),
    (2203, 'TIAGO MOURA', 'M', '1994-01-30', 'CEN', 'A', '(21) 2555-2203', NULL, NULL, 'A', NULL,
     'RUA CÂNDIDO MENDES, 101', 'GLÓRIA', 'RIO DE JANEIRO', 'RJ', '20241-220', dbo.FnInicioPeriodoDemo(0) - 5);

INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Flg_FF,
                             Dat_ValPreMat, Pla_Pgto, Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen)
SELECT dbo.FnPeriodoDemo(0), 1, 1, 2, a.Cod_Alu, 'F', 'CEN', 'MP', 'A', dbo.FnInicioPeriodoDemo(0) - 2, 5, 0, 0, 0, 0,
       'N', 'PA'
  FROM dbo.TbAlunos a
 WHERE a.Cod_Alu BETWEEN 2201 AND 2203;
UPDATE dbo.TbMatricula SET Dsc_TPM = dbo.FnDscTPM(Num_Per, Cod_Cur, Num_Niv, Pla_Pgto, Per_Des, Per_DesAdc1, Per_DesAdc2,
                                                  Per_DesAdc3)
 WHERE Cod_Alu BETWEEN 2201 AND 2203;

UPDATE dbo.TbFF
   SET Dat_Ven = CASE Num_Par WHEN 1 THEN current_date - 75 WHEN 2 THEN current_date - 45 WHEN 3 THEN current_date - 15
                              ELSE current_date + 30 * (Num_Par - 3) END,
       Flg_Mul = CASE WHEN Cod_Alu = 2203 AND Num_Par = 3 THEN 'N' ELSE 'S' END, Num_Alt = 0
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu BETWEEN 2201 AND 2203;

INSERT INTO dbo.TbRstControles (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Usu, Rst_Con, Dat_Con) VALUES
    ('CAD', dbo.FnPeriodoDemo(0), 1, 1, 2, 2201, (SELECT min(Cod_Usu) FROM dbo.TbUsuarios),
     'O pai prometeu pagar as duas parcelas na sexta-feira.', current_date - 3),
    ('CAD', dbo.FnPeriodoDemo(0), 1, 1, 2, 2202, (SELECT min(Cod_Usu) FROM dbo.TbUsuarios),
     'A mãe pediu para conversar com o diretor sobre o atraso.', current_date - 8);
