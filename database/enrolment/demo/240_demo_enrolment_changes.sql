-- Enrolments after their first write: a class of the previous period whose enrolled students can be pre-enrolled
-- together in a class of the current one, a package of two pre-enrolments, a locked and a transferred enrolment, and the other
-- branches a transfer goes to. A transfer file sent by branch NOR lies beside this script
-- ("TROU-LUCAS MARTINS.TXT"), for RECEBER TRANSF. with the bar on the current period.
INSERT INTO dbo.TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, Cid, UF) VALUES
    ('NOR', 'ESCOLA DE IDIOMAS NORTE LTDA', 'PELX TIJUCA', 'RIO DE JANEIRO', 'RJ'),
    ('SUL', 'ESCOLA DE IDIOMAS SUL LTDA', 'PELX BARRA', 'RIO DE JANEIRO', 'RJ')
ON CONFLICT DO NOTHING;

INSERT INTO dbo.TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul,
                          Dat_PriAul, Dat_UltAul, Sal_MesInt, Sal_PriAul, Num_Itv, Sgl_Uni, Cod_UF) VALUES
    (dbo.FnPeriodoDemo(-1), 1, 1, 24, 1, 12, '18:00', '19:30', '35', dbo.FnDiaAulaDemo(dbo.FnInicioPeriodoDemo(-1), '35', 1),
     dbo.FnDiaAulaDemo(dbo.FnFimPeriodoDemo(-1), '35', -1), 0, 0, 0, 'CEN', 'RJ'),
    (dbo.FnPeriodoDemo(0), 1, 2, 24, 2, 12, '18:00', '19:30', '35', dbo.FnDiaAulaDemo(dbo.FnInicioPeriodoDemo(0), '35', 1),
     dbo.FnDiaAulaDemo(dbo.FnFimPeriodoDemo(0), '35', -1), 0, 0, 0, 'CEN', 'RJ');

INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Nom_Mae, Flg_Res, End_Res,
                          Bai_Res, Cid_Res, UF_Res, CEP_Res, Dat_Cri) VALUES
    (240, 'IARA MONTEIRO', 'F', '2000-02-11', 'CEN', 'A', '(21) 2555-0240', 'TELMA MONTEIRO', 'A',
     'RUA DO PASSEIO, 62', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20021-290', dbo.FnInicioPeriodoDemo(-1) - 19),
    (241, 'JONAS TAVARES', 'M', '1996-10-30', 'CEN', 'A', '(21) 2555-0241', 'IRENE TAVARES', 'A',
     'RUA DO LAVRADIO, 14', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20230-070', dbo.FnInicioPeriodoDemo(-1) - 18),
    (242, 'KÁTIA BORGES', 'F', '2003-05-05', 'CEN', 'A', '(21) 2555-0242', 'LÍGIA BORGES', 'A',
     'RUA RIACHUELO, 300', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20230-014', dbo.FnInicioPeriodoDemo(-1) - 17),
    (243, 'LEANDRO VIEIRA', 'M', '1993-07-21', 'CEN', 'A', '(21) 2555-0243', 'NEIDE VIEIRA', 'A',
     'RUA MÉXICO, 90', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20031-141', dbo.FnInicioPeriodoDemo(0) - 6),
    (244, 'MÔNICA SALES', 'F', '1989-03-03', 'CEN', 'A', '(21) 2555-0244', 'ODETE SALES', 'A',
     'RUA DO CATETE, 228', 'CATETE', 'RIO DE JANEIRO', 'RJ', '22220-001', dbo.FnInicioPeriodoDemo(0) - 5),
    (245, 'NELSON PRADO', 'M', '1998-12-01', 'CEN', 'A', '(21) 2555-0245', 'PAULA PRADO', 'A',
     'RUA DAS LARANJEIRAS, 310', 'LARANJEIRAS', 'RIO DE JANEIRO', 'RJ', '22240-003', dbo.FnInicioPeriodoDemo(0) - 4);

-- Written through the enrolment trigger (instalments and places).
INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Dat_ValPreMat,
                             Pla_Pgto, Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Flg_CAA, Flg_DatVen) VALUES
    (dbo.FnPeriodoDemo(-1), 1, 1, 24, 240, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(-1) - 4, 3, 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(-1), 1, 1, 24, 241, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(-1) - 4, 3, 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(-1), 1, 1, 24, 242, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(-1) - 4, 1, 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 1, 1, 2, 243, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 5, 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 2, 1, 1, 243, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 5, 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 1, 1, 1, 244, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 3, 0, 0, 0, 0, 'N', 'PA'),
    (dbo.FnPeriodoDemo(0), 1, 2, 1, 245, 'F', 'CEN', 'PM', dbo.FnInicioPeriodoDemo(0) - 2, 3, 0, 0, 0, 0, 'N', 'PA');
UPDATE dbo.TbMatricula SET Dsc_TPM = dbo.FnDscTPM(Num_Per, Cod_Cur, Num_Niv, Pla_Pgto, Per_Des, Per_DesAdc1,
                                                  Per_DesAdc2, Per_DesAdc3)
 WHERE Cod_Alu BETWEEN 240 AND 245;

-- First instalments paid (the previous period's class paid in full), so those enrolments are enrolled: the
-- previous period's at the desk four days before it began, in that day's bulletin (numbered after the cash desk's
-- days), this period's in the bulletin of its first day.
SELECT dbo.FnDemoRecebeAoPreco('CEN', dbo.FnDemoBoletimPassado('CEN', 7, dbo.FnInicioPeriodoDemo(-1) - 4),
    dbo.FnInicioPeriodoDemo(-1) - 4 + time '10:00',
    ARRAY(SELECT f FROM dbo.TbFF f WHERE f.Cod_Alu IN (240, 241, 242) AND f.Num_Per = dbo.FnPeriodoDemo(-1)));
SELECT dbo.FnDemoRecebeAoPreco('CEN', 2, dbo.FnInicioPeriodoDemo(0) + time '10:30',
    ARRAY(SELECT f FROM dbo.TbFF f WHERE f.Cod_Alu IN (244, 245) AND f.Num_Per = dbo.FnPeriodoDemo(0) AND f.Num_Par = 1));
UPDATE dbo.TbMatricula SET Flg_Mat = 'MP', Dat_ValPreMat = NULL WHERE Cod_Alu IN (240, 241, 242, 244, 245);
-- The previous period's class passed.
UPDATE dbo.TbMatricula SET Flg_Apr = 'S' WHERE Num_Per = dbo.FnPeriodoDemo(-1) AND Cod_Alu IN (240, 241, 242);

-- Student 243's two pre-enrolments priced together.
INSERT INTO dbo.TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto, Dat_Cri)
SELECT 1, m.Num_Per, m.Cod_Cur, m.Num_Niv, m.Num_Tur, m.Cod_Alu, 1,
       coalesce((SELECT max(r.Dat_VigIni) FROM dbo.TbPrecos r
                  WHERE r.Num_Per = m.Num_Per AND r.Cod_Grp = 1 AND r.Cod_Cur = m.Cod_Cur AND r.Num_Niv = m.Num_Niv),
                DATE '1900-01-01'),
       m.Pla_Pgto, dbo.FnInicioPeriodoDemo(0) - 6 + time '11:00'
  FROM dbo.TbMatricula m WHERE m.Cod_Alu = 243;

-- Student 244 locked his enrolment; student 245 was transferred to branch NOR.
UPDATE dbo.TbMatricula SET Flg_Mat = 'MT', Flg_Fec = 'TRANC' WHERE Cod_Alu = 244;
INSERT INTO dbo.TbFTM (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra, Dat_UltAul, Flg_Jtf, Dsc_Mot, Flg_Sld, Cod_Usu)
VALUES (dbo.FnPeriodoDemo(0), 1, 1, 1, 244, dbo.FnInicioPeriodoDemo(0) + 42 + time '16:00', dbo.FnInicioPeriodoDemo(0) + 39, 'S', 'VIAGEM A TRABALHO', 'N', 1);
UPDATE dbo.TbMatricula SET Flg_Mat = 'TR', Flg_Fec = 'TROU', Sgl_UniPro = 'NOR' WHERE Cod_Alu = 245;
INSERT INTO dbo.TbTROU (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Trf, Sgl_UniDst, Cod_Usu, Num_PerDst)
VALUES (dbo.FnPeriodoDemo(0), 1, 2, 1, 245, dbo.FnInicioPeriodoDemo(0) + 49 + time '10:30', 'NOR', 1, dbo.FnPeriodoDemo(0));

INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq)
SELECT 'COD_ALU', max(Cod_Alu) FROM dbo.TbAlunos
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);
