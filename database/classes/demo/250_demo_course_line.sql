-- The course line in the demo: GABRIELA (7) halfway through E-LV 1 with a failed lesson, a lesson under way and an
-- overdue deadline; HUGO (250) with E-LV 1 completed; ÍRIS (251) starting E-LV 2 on time; contacts of the progress
-- control, the teachers' slots and this week's reservations. The lessons themselves come from the enrolments.

INSERT INTO dbo.TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Flg_Res, Email_Alu, Dat_Cri) VALUES
    (250, 'HUGO ANDRADE LIMA', 'M', '1990-07-21', 'CEN', 'A', '(21) 2555-0250', 'A', 'hugo@exemplo.com.br',
     current_date - 200),
    (251, 'ÍRIS CAMPOS', 'F', '2001-11-02', 'CEN', 'A', '(21) 2555-0251', 'A', 'iris@exemplo.com.br', current_date - 20);

INSERT INTO dbo.TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Via_HE, sFlgAvlLV,
                             dDatMaxLV) VALUES
    ('9999/9', 3, 1, 1, 250, 'F', 'CEN', 'MP', 'N', 'I', current_date - 20),
    ('9999/9', 3, 2, 1, 251, 'F', 'CEN', 'MP', 'N', 'P', current_date + 160);
INSERT INTO dbo.TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven)
VALUES ('9999/9', 250, 3, 1, 1, 1, 1, current_date - 190),
       ('9999/9', 251, 3, 2, 1, 1, 1, current_date - 15);
-- Each paid on its due day at the desk, in that day's bulletin.
SELECT dbo.FnDemoRecebeAoPreco('CEN', dbo.FnDemoBoletimPassado('CEN', d.Num_BCX, d.Dia), d.Dia + time '10:00',
                               ARRAY(SELECT f FROM dbo.TbFF f WHERE f.Num_Per = '9999/9' AND f.Cod_Alu = d.Cod_Alu))
  FROM (VALUES (8, 250, current_date - 190), (9, 251, current_date - 15)) AS d (Num_BCX, Cod_Alu, Dia)
 ORDER BY d.Num_BCX;

UPDATE dbo.TbMatricula SET sFlgAvlLV = 'P', dDatMaxLV = current_date - 5 WHERE Num_Per = '9999/9' AND Cod_Alu = 7;

-- Marks: the server gives each lesson its situation and the enrolment its average.
UPDATE dbo.TbLicMatLV SET dDatIni = current_date - 120 + 7 * (iNumLic - 1), dDatFim = current_date - 118 + 7 * (iNumLic - 1),
       nNotBP = 80, nNotRT = 78, nNotAO = 85, nNotAD = 90, sFlgEX = 'S', sFlgLC = 'S',
       nNotFin = CASE iNumLic WHEN 6 THEN 5 ELSE 80 + iNumLic END
 WHERE Num_Per = '9999/9' AND Cod_Alu = 7 AND iNumLic <= 6;
UPDATE dbo.TbLicMatLV SET sFlgSit = 'L' WHERE Num_Per = '9999/9' AND Cod_Alu = 7 AND iNumLic = 7;
UPDATE dbo.TbLicMatLV SET dDatIni = current_date - 3, nNotBP = 75, sFlgEX = 'N', nNotEX = 70
 WHERE Num_Per = '9999/9' AND Cod_Alu = 7 AND iNumLic = 8;
UPDATE dbo.TbLicMatLV SET dDatIni = current_date - 185 + 8 * (iNumLic - 1), dDatFim = current_date - 184 + 8 * (iNumLic - 1),
       nNotBP = 88, nNotRT = 90, nNotAO = 86, nNotAD = 92, sFlgEX = 'S', sFlgLC = 'S', nNotFin = 85 + iNumLic % 10
 WHERE Num_Per = '9999/9' AND Cod_Alu = 250 AND iNumLic <= 18;
UPDATE dbo.TbLicMatLV SET sFlgSit = 'L' WHERE Num_Per = '9999/9' AND Cod_Alu = 250 AND iNumLic > 18;
UPDATE dbo.TbLicMatLV SET dDatIni = current_date - 10, dDatFim = current_date - 9, nNotBP = 90, nNotRT = 88,
       nNotAO = 92, nNotAD = 95, sFlgEX = 'S', sFlgLC = 'S', nNotFin = 91
 WHERE Num_Per = '9999/9' AND Cod_Alu = 251 AND iNumLic = 1;

-- The progress control's contacts.
INSERT INTO dbo.TbRstControles (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Usu, Rst_Con, Dat_Con) VALUES
    ('CLV', '9999/9', 3, 1, 1, 7, (SELECT min(Cod_Usu) FROM dbo.TbUsuarios), 'Prazo vencido: remarcar a lição 6.',
     current_date - 2),
    ('CLV', '9999/9', 3, 1, 1, 250, (SELECT min(Cod_Usu) FROM dbo.TbUsuarios), 'Certificado entregue.', current_date - 15);

-- Both teachers serve E-LV 1 and E-LV 2, at 14:00 every weekday but Sunday; this week's reservations.
INSERT INTO dbo.TbProfNiv (Num_Per, Cod_Cur, Num_Niv, Cod_Pro) VALUES ('9999/9', 3, 2, 1), ('9999/9', 3, 1, 2)
ON CONFLICT DO NOTHING;
INSERT INTO dbo.TbDspProfLV (Cod_Pro, iDiaSem, dHorIni, dHorFim)
SELECT p, d, '14:00', '15:00' FROM generate_series(1, 2) p CROSS JOIN generate_series(1, 6) d
ON CONFLICT DO NOTHING;
UPDATE dbo.TbParametros SET iQtdAluCFE = coalesce(iQtdAluCFE, 4);
INSERT INTO dbo.TbSesAgnLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Pro, dDatHorIni, dDatHorFim, sFlgAtvLV)
SELECT '9999/9', r.Cod_Cur, r.Num_Niv, 1, r.Cod_Alu, r.Cod_Pro, w.Dia + time '14:00', w.Dia + time '15:00', r.Atv
  FROM (SELECT current_date - extract(dow FROM current_date)::integer AS Domingo) s
 CROSS JOIN LATERAL (VALUES (7, 3, 1, 1, 1, 'TDP'), (7, 3, 1, 1, 3, 'CFE'), (251, 3, 2, 2, 3, 'CFE'),
                            (251, 3, 2, 2, 5, 'TDP')) r(Cod_Alu, Cod_Cur, Num_Niv, Cod_Pro, Dia, Atv)
 CROSS JOIN LATERAL (SELECT s.Domingo + r.Dia AS Dia) w;

-- The level's certificate uses the demo's templates.
INSERT INTO dbo.TbCertificados (Cod_Cur, Num_Niv, Arq_ConSemMld, Arq_ConComMld) VALUES
    (3, 1, 'certificado_qv.odt', 'certificado_qv.docx')
ON CONFLICT DO NOTHING;
