-- Record of stock checks: who declared a stock verified and when. A log, with
-- no key.
CREATE TABLE dbo.TbConfEtq (
    Dat_Cnf     timestamp(0)   NOT NULL,
    Cod_Usu     integer,
    Tip_Loc     char(1)
);
