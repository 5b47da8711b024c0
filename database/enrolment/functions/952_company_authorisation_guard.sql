-- A company's enrolment authorisation says who pays the monthly fees and at what discount, and is printed for the
-- student to present: written only with the authorisations register's right, as the screen requires.
SELECT dbo.GuardaPorDireito('dbo.TbZizovAM', 'MitSECEXAM');
