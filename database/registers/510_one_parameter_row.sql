-- The branch keeps one parameter row: two workstations saving the first parameter page at once must not
-- create two (every reader takes "the" row).
CREATE UNIQUE INDEX UxParametrosLinhaUnica ON dbo.TbParametros ((true));
