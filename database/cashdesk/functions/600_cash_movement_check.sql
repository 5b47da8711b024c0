-- A cash movement never takes its cash book below zero. The book's row is locked while its movements are
-- summed, so two concurrent movements cannot both pass on the same balance. It runs before each row, so each
-- row of a multi-row insert is checked on the balance the rows before it left. The trigger raises; the
-- receipt's transaction is rolled back by the program.
CREATE OR REPLACE FUNCTION dbo.FnTgInsMovBCX() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    vSaldo numeric;
BEGIN
    IF NEW.Vlr_Deb < 0 OR NEW.Vlr_Cre < 0 THEN
        RAISE EXCEPTION 'Erro na gravação do BCX: há um valor negativo. Verifique os valores informados no recebimento.'
            USING ERRCODE = 'P0001';
    END IF;
    SELECT coalesce(b.Vlr_SldIni, 0) INTO vSaldo FROM dbo.TbBCX b
     WHERE b.Sgl_Uni = NEW.Sgl_Uni AND b.Num_BCX = NEW.Num_BCX
       FOR UPDATE;
    vSaldo := coalesce(vSaldo, 0) + coalesce(NEW.Vlr_Cre, 0) - coalesce(NEW.Vlr_Deb, 0)
              + (SELECT coalesce(sum(coalesce(m.Vlr_Cre, 0) - coalesce(m.Vlr_Deb, 0)), 0) FROM dbo.TbMovBcx m
                  WHERE m.Sgl_Uni = NEW.Sgl_Uni AND m.Num_BCX = NEW.Num_BCX);
    IF vSaldo < 0 THEN
        RAISE EXCEPTION 'Erro na gravação do BCX: não há saldo suficiente para efetuar este lançamento.'
            USING ERRCODE = 'P0001';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TgInsMovBCX ON dbo.TbMovBcx;
CREATE TRIGGER TgInsMovBCX BEFORE INSERT ON dbo.TbMovBcx FOR EACH ROW EXECUTE FUNCTION dbo.FnTgInsMovBCX();
