-- The demo branch's bank collection: its account at the bank and the bank fee; the folders of the files are left
-- empty, so that Tolbrin's first start shows its first-run dialog. Six students who take the bank's slip, enrolled
-- in ADU1.2 on plan 5, with instalments due from the 10th of next month on; two of them with an address the bank
-- refuses (a placeholder CEP, an address longer than 40 characters).
UPDATE dbo.TbUnidades
   SET CodEmpBco = '4567890', AgCobBco = '3344', CntCobBco = '123456', DigCobBco = '7', CartCobBco = '009'
 WHERE Sgl_Uni = 'CEN';
UPDATE dbo.TbParametros SET TaxBcoCob = 2.50 WHERE Sgl_Uni = 'CEN';

INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Flg_Res, End_Res, Bai_Res, Cid_Res,
                          UF_Res, CEP_Res, Flg_Cob) VALUES
    (8001, 'ÍCARO BENTO SALES', 'M', '1996-02-11', 'CEN', 'A', 'A', 'RUA DO LAVRADIO, 60', 'CENTRO', 'RIO DE JANEIRO',
     'RJ', '20230-070', 'S'),
    (8002, 'JÚLIA MARTINS PRADO', 'F', '2000-07-23', 'CEN', 'A', 'A', 'RUA PAISSANDU, 33', 'FLAMENGO', 'RIO DE JANEIRO',
     'RJ', '22210-080', 'S'),
    (8003, 'KARINA ÁVILA', 'F', '1993-10-05', 'CEN', 'A', 'A', 'RUA DO CATETE, 250', 'CATETE', 'RIO DE JANEIRO', 'RJ',
     '22220-001', 'S'),
    (8004, 'LEONARDO ÇAIRU', 'M', '1989-05-17', 'CEN', 'A', 'A', 'RUA SÃO JOSÉ, 90', 'CENTRO', 'RIO DE JANEIRO', 'RJ',
     '20010-020', 'S'),
    (8005, 'MARCELO TEIXEIRA', 'M', '1998-12-01', 'CEN', 'A', 'A', 'RUA DA LAPA, 12', 'LAPA', 'RIO DE JANEIRO', 'RJ',
     '00000-000', 'S'),
    (8006, 'NATÁLIA ROCHA BRAGA', 'F', '2002-03-29', 'CEN', 'A', 'A',
     'AVENIDA PRESIDENTE ANTÔNIO CARLOS, 615, SALA 1203', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20020-010', 'S');

INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Flg_FF,
                             Dat_ValPreMat, Pla_Pgto, Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen)
SELECT dbo.FnPeriodoDemo(0), 1, 1, 2, a.Cod_Alu, 'F', 'CEN', 'MP', 'A', dbo.FnInicioPeriodoDemo(0) - 2, 5, 0, 0, 0, 0,
       'N', 'PA'
  FROM dbo.TbAlunos a
 WHERE a.Cod_Alu BETWEEN 8001 AND 8006;
UPDATE dbo.TbMatricula SET Dsc_TPM = dbo.FnDscTPM(Num_Per, Cod_Cur, Num_Niv, Pla_Pgto, Per_Des, Per_DesAdc1, Per_DesAdc2,
                                                  Per_DesAdc3)
 WHERE Cod_Alu BETWEEN 8001 AND 8006;

UPDATE dbo.TbFF
   SET Dat_Ven = (date_trunc('month', current_date) + interval '1 month' + interval '9 days'
                  + make_interval(months => Num_Par - 2))::date,
       Flg_Mul = 'S', Flg_TarCob = 'S', Num_Alt = 0
 WHERE Cod_Alu BETWEEN 8001 AND 8006 AND Num_Par > 1;
UPDATE dbo.TbFF SET Per_Des = 10 WHERE Cod_Alu = 8002;
