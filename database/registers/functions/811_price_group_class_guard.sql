-- The branch's price group per term chooses the price of every instalment, as the price groups themselves do:
-- written with the price groups' right. A class carries its teacher, salaries and payment mark, which the payroll
-- information pays by: written with the classes' register right, or the branch register's (which creates the
-- course-line classes); so are its extra lessons, which the teacher then confirms for payment. The server's
-- functions (run as the owner: the places an enrolment takes, the teacher's confirmation) pass.
SELECT dbo.GuardaPorDireito('dbo.TbGrpUni', 'MitGrpPrc1');
SELECT dbo.GuardaPorDireito('dbo.TbTurmas', 'MitCadTur', 'MitFilGrp');
SELECT dbo.GuardaPorDireito('dbo.TbAulaExtra', 'MitCadTur');
