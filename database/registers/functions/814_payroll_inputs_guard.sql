-- What the payroll information counts a teacher's lessons and minutes by, besides the classes and absences: the
-- period's days without lessons, the courses and the levels' lesson length (a level's pass mark and grade formula
-- also decide results). A program user writes them only with the right of the screen that keeps them.
SELECT dbo.GuardaPorDireito('dbo.TbDatSemAula', 'MitCadIni');
SELECT dbo.GuardaPorDireito('dbo.TbCursos', 'MitCurNivTodFil');
SELECT dbo.GuardaPorDireito('dbo.TbNiveis', 'MitCurNivTodFil', 'MitFPA');
