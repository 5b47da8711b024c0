-- The demo laboratory: weekday hours 08:00-12:00, 13:00-18:00 and 18:30-21:30, Saturdays 08:00-12:00, sessions of
-- one hour; six computers, the sixth inactive; past, today's and future sessions of a student, a teacher and a
-- student of another unit, one cancelled, and a future CALL session on a computer that no longer offers CALL.
-- Sessions sit in the morning, open on every day of the week.
UPDATE dbo.TbParametros
   SET dMhaHorIni = '1900-01-01 08:00', dMhaHorFim = '1900-01-01 12:00',
       dTdeHorIni = '1900-01-01 13:00', dTdeHorFim = '1900-01-01 18:00',
       dNteHorIni = '1900-01-01 18:30', dNteHorFim = '1900-01-01 21:30',
       dMhaHorIniSab = '1900-01-01 08:00', dMhaHorFimSab = '1900-01-01 12:00',
       dTdeHorIniSab = '1900-01-01 00:00', dTdeHorFimSab = '1900-01-01 00:00',
       dNteHorIniSab = '1900-01-01 00:00', dNteHorFimSab = '1900-01-01 00:00',
       dDrcSes = '1900-01-01 01:00'
 WHERE Sgl_Uni = 'CEN';

INSERT INTO dbo.TbCpd (Sgl_Uni, iNumCpd, sFlgItn, sFlgMtm, sFlgCALL, sFlgLV, sFlgSit) VALUES
    ('CEN', 1, 'S', 'S', 'N', 'N', 'S'),
    ('CEN', 2, 'S', 'N', 'S', 'N', 'S'),
    ('CEN', 3, 'S', 'S', 'S', 'S', 'S'),
    ('CEN', 4, 'N', 'N', 'S', 'S', 'S'),
    ('CEN', 5, 'S', 'N', 'N', 'S', 'S'),
    ('CEN', 6, 'S', 'S', 'N', 'N', 'N');

INSERT INTO dbo.TbSesAgn (Sgl_Uni, iNumCpd, sFlgItn, sFlgMtm, sFlgCALL, sFlgLV, sFlgAtv, Cod_Alu, Cod_Pro, Nom_Alu,
                          dHorIni, dHorFim, dDatSes, Cod_Usu)
SELECT 'CEN', v.Cpd, v.Itn, v.Mtm, v.Cal, v.LV, v.Atv, v.Alu, v.Pro, v.Nom,
       TIMESTAMP '1900-01-01' + v.Ini::time, TIMESTAMP '1900-01-01' + v.Fim::time, current_date + v.Dia,
       (SELECT Cod_Usu FROM dbo.TbUsuarios WHERE Nom_Usu = 'SUPERVISOR')
  FROM (VALUES
    (1, 'S', 'N', 'N', 'N', 'S', 1, NULL, NULL, '08:00', '09:00', -7),
    (3, 'N', 'N', 'S', 'N', 'S', NULL, 1, NULL, '09:00', '10:00', -7),
    (1, 'S', 'N', 'N', 'N', 'S', 1, NULL, NULL, '08:00', '09:00', 0),
    (2, 'N', 'N', 'S', 'N', 'S', NULL, NULL, 'PEDRO ALVES', '09:00', '09:30', 0),
    (2, 'N', 'N', 'S', 'N', 'S', NULL, 1, NULL, '09:30', '10:00', 0),
    (3, 'S', 'N', 'N', 'N', 'N', 1, NULL, NULL, '10:00', '11:00', 0),
    (1, 'N', 'S', 'N', 'N', 'S', 1, NULL, NULL, '10:00', '11:00', 7),
    (4, 'N', 'N', 'N', 'S', 'S', NULL, 1, NULL, '08:00', '09:00', 7),
    (2, 'S', 'N', 'N', 'N', 'S', NULL, NULL, 'PEDRO ALVES', '11:00', '12:00', 7),
    (5, 'N', 'N', 'S', 'N', 'S', 1, NULL, NULL, '09:00', '10:00', 14)
  ) AS v(Cpd, Itn, Mtm, Cal, LV, Atv, Alu, Pro, Nom, Ini, Fim, Dia);
