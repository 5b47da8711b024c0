-- Staff absences and late arrivals are what the payroll information discounts: a program user writes them only
-- with the right of the payroll operations (the screens that enter them and generate the information).
SELECT dbo.GuardaPorDireito('dbo.TbFaltProf', 'BvlIFOPOper');
SELECT dbo.GuardaPorDireito('dbo.TbFaltFunc', 'BvlIFOPOper');
