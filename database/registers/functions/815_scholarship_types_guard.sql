-- The scholarship types (what a proof of scholarship discounts) are kept by their register, which also copies
-- them into a new period: a program user writes them only with its right.
SELECT dbo.GuardaPorDireito('dbo.TbTipBolsa', 'MitTipBolCov');
