-- An oral exam's reading and question marks go up to its type's maximum: 100 in type 2, else 20. The constraints
-- of the minutes and of the question marks read it from this one function.
CREATE FUNCTION dbo.FnNotaMaximaProvaOral(pTipPrv char(1))
RETURNS double precision
LANGUAGE sql IMMUTABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT CASE pTipPrv WHEN '2' THEN 100 ELSE 20 END::double precision
$$;

ALTER TABLE dbo.TbAtaPrvOral
    DROP CONSTRAINT CkTbAtaPrvOral_EscalaLei,
    ADD CONSTRAINT CkTbAtaPrvOral_EscalaLei CHECK (Not_Lei BETWEEN 0 AND dbo.FnNotaMaximaProvaOral(Flg_TipPrv));
ALTER TABLE dbo.TbNotPegPO
    DROP CONSTRAINT CkTbNotPegPO_Escala,
    ADD CONSTRAINT CkTbNotPegPO_Escala CHECK (Not_Peg BETWEEN 0 AND dbo.FnNotaMaximaProvaOral(Flg_TipPrv));
