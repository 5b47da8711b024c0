-- The demo branch's students and their enrolments of the current period and of the course line, written through the
-- enrolment trigger (instalments and places): paid instalments in a closed cash book with its movements, an
-- exemption, a debit balance, a pre-enrolment and a course-line enrolment.
UPDATE dbo.TbParametros SET Cod_BxaIse = coalesce(Cod_BxaIse, 2);

INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Nom_Pai, Nom_Mae, Flg_Res,
                          End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Dat_Cri) VALUES
    (1, 'ANA PAULA FERREIRA', 'F', '1998-03-14', 'CEN', 'A', '(21) 2555-0101', 'JOSÉ FERREIRA', 'MARIA FERREIRA', 'A',
     'RUA DO CATETE, 120', 'CATETE', 'RIO DE JANEIRO', 'RJ', '22220-000', dbo.FnInicioPeriodoDemo(0) - 14),
    (2, 'BRUNO COSTA LIMA', 'M', '2001-11-02', 'CEN', 'A', '(21) 2555-0102', 'PAULO LIMA', 'RITA COSTA', 'A',
     'RUA DAS LARANJEIRAS, 45', 'LARANJEIRAS', 'RIO DE JANEIRO', 'RJ', '22240-000', dbo.FnInicioPeriodoDemo(0) - 13),
    (3, 'CARLA D''ÁVILA SOUZA', 'F', '1995-06-30', 'CEN', 'A', '(21) 2555-0103', 'ANTÔNIO SOUZA', 'LÚCIA D''ÁVILA', 'A',
     'AV. ATLÂNTICA, 900', 'COPACABANA', 'RIO DE JANEIRO', 'RJ', '22010-000', dbo.FnInicioPeriodoDemo(0) - 12),
    (4, 'DANIEL ROCHA', 'M', '2004-01-19', 'CEN', 'A', '(21) 2555-0104', 'MARCOS ROCHA', 'ELISA ROCHA', 'A',
     'RUA VOLUNTÁRIOS DA PÁTRIA, 300', 'BOTAFOGO', 'RIO DE JANEIRO', 'RJ', '22270-000', dbo.FnInicioPeriodoDemo(0) - 11),
    (5, 'EDUARDA MENDES', 'F', '1990-09-09', 'CEN', 'A', '(21) 2555-0105', 'CARLOS MENDES', 'SANDRA MENDES', 'A',
     'RUA SÃO CLEMENTE, 77', 'BOTAFOGO', 'RIO DE JANEIRO', 'RJ', '22260-000', dbo.FnInicioPeriodoDemo(0) - 10),
    (6, 'FELIPE ARAÚJO', 'M', '1987-12-25', 'CEN', 'A', '(21) 2555-0106', 'JORGE ARAÚJO', 'NAIR ARAÚJO', 'A',
     'RUA BARATA RIBEIRO, 15', 'COPACABANA', 'RIO DE JANEIRO', 'RJ', '22011-000', dbo.FnInicioPeriodoDemo(0) - 9),
    (7, 'GABRIELA NUNES', 'F', '1999-04-04', 'CEN', 'A', '(21) 2555-0107', 'RENATO NUNES', 'VERA NUNES', 'A',
     'RUA DO RUSSEL, 200', 'GLÓRIA', 'RIO DE JANEIRO', 'RJ', '22210-000', dbo.FnInicioPeriodoDemo(0) - 8),
    (8, 'HUGO PEREIRA', 'M', '2005-08-17', 'CEN', 'A', '(21) 2555-0108', 'SÉRGIO PEREIRA', 'CLARA PEREIRA', 'A',
     'RUA SENADOR VERGUEIRO, 50', 'FLAMENGO', 'RIO DE JANEIRO', 'RJ', '22230-000', dbo.FnInicioPeriodoDemo(0) - 7);

INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Dat_ValPreMat,
                             Pla_Pgto, Dsc_TPM, Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen) VALUES
    (dbo.FnPeriodoDemo(0), 1, 1, 1, 1, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 5, '5 x 315,00', 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 1, 1, 1, 2, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 5, '5 x 315,00', 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 1, 1, 2, 3, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 3, '3 x 500,00', 0, 0, 0, 0, 'N', 'A1'),
    (dbo.FnPeriodoDemo(0), 1, 2, 1, 4, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 5, '5 x 289,80 c/ Desc.', 10, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 2, 1, 1, 5, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 1, '1 x 1800,00', 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 1, 2, 2, 6, 'F', 'CEN', 'PM', current_date + 6, 3, '3 x 550,00', 0, 0, 0, 0, 'N', 'PA'),
    ('9999/9', 3, 1, 1, 7, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 6, '6 x 400,00', 0, 0, 0, 0, 'N', 'PA');

-- The course line's due dates, chosen in the monthly-fee table at enrolment: monthly from the period's second week.
UPDATE dbo.TbFF SET Dat_Ven = (dbo.FnInicioPeriodoDemo(0) + 7 + make_interval(months => Num_Par - 1))::date WHERE Num_Per = '9999/9' AND Cod_Alu = 7 AND Num_Par > 1;
UPDATE dbo.TbFF SET Per_Des = 10 WHERE Cod_Alu = 4;
UPDATE dbo.TbMatricula SET Dsc_TPM = dbo.FnDscTPM(Num_Per, Cod_Cur, Num_Niv, Pla_Pgto, Per_Des, Per_DesAdc1, Per_DesAdc2,
                                                  Per_DesAdc3);

-- The first instalments (and more of student 1, and the registers' student 9001's first) received in a closed cash
-- book of the supervisor.
-- The bulletin of the period's first day, closed and already carried into a later one.
INSERT INTO dbo.TbBCX (Sgl_Uni, Num_BCX, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Num_AutUlt)
VALUES ('CEN', 2, dbo.FnInicioPeriodoDemo(0), 1, 'F', 'S', 100, 0);
SELECT dbo.FnDemoRecebeAoPreco('CEN', 2, dbo.FnInicioPeriodoDemo(0) + time '10:00',
    ARRAY(SELECT f FROM dbo.TbFF f
           WHERE (f.Num_Par = 1 AND f.Cod_Alu IN (1, 2, 3, 4, 5, 7, 9001)) OR (f.Cod_Alu = 1 AND f.Num_Par IN (2, 3))));

-- Paid and enrolled; student 2's second instalment exempt; a debit balance of 10 % for student 3.
UPDATE dbo.TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu IN (1, 2, 3, 4, 5, 7);
INSERT INTO dbo.TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus, Dat_Ise, Cod_Usu)
VALUES (dbo.FnPeriodoDemo(0), 2, 1, 1, 1, 5, 2, 'BOLSA DE MÉRITO', dbo.FnInicioPeriodoDemo(0) + 7, 1);
UPDATE dbo.TbFF SET Cod_Bxa = (SELECT Cod_BxaIse FROM dbo.TbParametros LIMIT 1)
 WHERE Num_Per = dbo.FnPeriodoDemo(0) AND Cod_Alu = 2 AND Num_Par = 2;
INSERT INTO dbo.TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu)
VALUES (dbo.FnPeriodoDemo(0), 3, 1, 1, 'D', 10);
