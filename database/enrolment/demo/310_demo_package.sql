-- A package across the regular line and the Lirvane line: student 310 pre-enrolled in level 2 of the adults'
-- course in the current period (plan 5, 10 % off its instalments) and in the course line's first level (plan 6),
-- priced together since two weeks before the demo was built by the rows in force that day.
INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Nom_Mae, Flg_Res, End_Res,
                          Bai_Res, Cid_Res, UF_Res, CEP_Res, Dat_Cri) VALUES
    (310, 'RAFAELA DUARTE', 'F', '1995-04-18', 'CEN', 'A', '(21) 2555-0310', 'SÔNIA DUARTE', 'A',
     'RUA SENADOR DANTAS, 75', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20031-205', current_date - 14);

-- Written through the enrolment trigger (instalments and places).
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Dat_ValPreMat,
                             Pla_Pgto, Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen) VALUES
    (dbo.FnPeriodoDemo(0), 1, 2, 1, 310, 'F', 'CEN', 'PM', current_date + 7, 5, 10, 0, 0, 0, 'N', 'PA'),
    ('9999/9', 3, 1, 1, 310, 'F', 'CEN', 'PM', current_date + 7, 6, 0, 0, 0, 0, 'N', 'PA');
UPDATE dbo.TbFF SET Per_Des = 10 WHERE Cod_Alu = 310 AND Num_Per = dbo.FnPeriodoDemo(0);
UPDATE dbo.TbFF SET Dat_Ven = (date_trunc('month', current_date + make_interval(months => Num_Par - 1)) + interval '9 days')::date
 WHERE Cod_Alu = 310 AND Num_Per = '9999/9' AND Num_Par > 1;

INSERT INTO dbo.TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto, Dat_Cri)
SELECT 1, m.Num_Per, m.Cod_Cur, m.Num_Niv, m.Num_Tur, m.Cod_Alu, g.Cod_Grp,
       coalesce((SELECT max(r.Dat_VigIni) FROM dbo.TbPrecos r
                  WHERE r.Num_Per = m.Num_Per AND r.Cod_Grp = g.Cod_Grp AND r.Cod_Cur = m.Cod_Cur
                    AND r.Num_Niv = m.Num_Niv AND r.Dat_VigIni <= current_date - 14), DATE '1900-01-01'),
       m.Pla_Pgto, current_date - 14 + time '10:15'
  FROM dbo.TbMatricula m
  JOIN dbo.TbGrpUni g ON g.Sgl_Uni = m.Sgl_Uni AND g.Flg_Per::text = split_part(m.Num_Per, '/', 2)
 WHERE m.Cod_Alu = 310;
