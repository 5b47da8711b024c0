-- The branch's row carries the bank account its collection slips are paid into and the codes its payroll
-- information is filed under; a teacher's and an employee's rows carry the payroll registration and working
-- hours the payroll pays and discounts by, and a teacher's promotions the pay letter his cost goes by. A program
-- user writes them only with the right of the screen that keeps them: the group's branches, the active teachers,
-- the branch's staff.
SELECT dbo.GuardaPorDireito('dbo.TbUnidades', 'MitFilGrp');
SELECT dbo.GuardaPorDireito('dbo.TbProfessor', 'MitQuaProAtv');
SELECT dbo.GuardaPorDireito('dbo.TbPromoProf', 'MitQuaProAtv');
SELECT dbo.GuardaPorDireito('dbo.TbFuncionarios', 'MitFunAdmFil');
