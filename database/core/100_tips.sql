-- Tips shown in the tips window; the rows are maintained outside the program,
-- which only reads the first one.
CREATE TABLE dbo.TbDicas (
    Txt_Dic  text
);
