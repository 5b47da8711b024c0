-- The examiner of a stored oral-exam minutes is changed on the user's connection, only with the minutes' right
-- (the minutes and marks themselves are written only by their functions).
SELECT dbo.GuardaPorDireito('dbo.TbPrvOral', 'MitOpeEmiAtaPrvOra');
