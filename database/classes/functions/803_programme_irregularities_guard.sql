-- A class's programme is kept by the programme's screen (and goes with its class in the classes' register), its
-- irregularities by the teachers' and the secretary's irregularity screens; the diary opens the programme's and
-- the teachers' screens too. A program user writes them only with one of those rights. The diary's and the
-- generations' functions run as the owner and pass.
SELECT dbo.GuardaPorDireito('dbo.TbFPATurma', 'MitOpeFPA', 'MitOpeFCH', 'MitCadTur');
SELECT dbo.GuardaPorDireito('dbo.TbRit', 'MitOpeRITPro', 'MitOpeRITSec', 'MitOpeFCH');
