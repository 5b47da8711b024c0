-- The expected cost of a class and the hour value by teacher letter are what the teacher-expense control
-- compares the branch's spending with; the certificates' templates are what a student's certificate is printed
-- from. A program user writes them only with the right of the screen that keeps them.
SELECT dbo.GuardaPorDireito('dbo.TbDespProfCurReg', 'MitDespProf');
SELECT dbo.GuardaPorDireito('dbo.TbDespProfCurRev', 'MitDespProf');
SELECT dbo.GuardaPorDireito('dbo.TbCertificados', 'MitDip');
