-- A cash movement never takes its cash book below zero. It runs once per statement over the rows it inserted (a
-- statement of credits only needs no check): each row is checked, in authentication order, on the balance the
-- rows before it left. The books' rows are locked before their movements are summed, so two concurrent writers
-- cannot both pass on the same balance. A balance that is not a number (a NaN written before the columns refused
-- it) cannot be compared, so it refuses too: NaN sorts above zero and would otherwise let any debit through.
-- The trigger raises; the operation's transaction is rolled back by the program.
DROP TRIGGER IF EXISTS TgInsMovBCX ON dbo.TbMovBcx;
CREATE OR REPLACE FUNCTION dbo.FnTgInsMovBCX() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    vSaldo numeric;
BEGIN
    PERFORM ExigeLeituraConfirmada();
    IF EXISTS (SELECT 1 FROM Novos N WHERE N.Vlr_Deb < 0 OR N.Vlr_Cre < 0) THEN
        RAISE EXCEPTION 'Erro na gravação do BCX: há um valor negativo. Verifique os valores informados no recebimento.'
            USING ERRCODE = 'P0001';
    END IF;
    -- Credits alone cannot take a book below zero: only a statement with a debit sums the book, so a day of
    -- receipts (or a bank return's thousands of movements) costs no more per statement as the book grows.
    IF NOT EXISTS (SELECT 1 FROM Novos N WHERE N.Vlr_Deb > 0) THEN
        RETURN NULL;
    END IF;
    PERFORM 1 FROM dbo.TbBCX b
     WHERE (b.Sgl_Uni, b.Num_BCX) IN (SELECT N.Sgl_Uni, N.Num_BCX FROM Novos N)
     ORDER BY b.Sgl_Uni, b.Num_BCX
       FOR UPDATE OF b;
    -- Each book summed once (materialised: inlined, its sums would run again for every new row), then each new
    -- row's balance is the book's total less what this statement added after it.
    WITH Livros AS MATERIALIZED (
        SELECT L.Sgl_Uni, L.Num_BCX,
               coalesce((SELECT b.Vlr_SldIni FROM dbo.TbBCX b WHERE b.Sgl_Uni = L.Sgl_Uni AND b.Num_BCX = L.Num_BCX), 0)
               + (SELECT coalesce(sum(coalesce(m.Vlr_Cre, 0) - coalesce(m.Vlr_Deb, 0)), 0) FROM dbo.TbMovBcx m
                   WHERE m.Sgl_Uni = L.Sgl_Uni AND m.Num_BCX = L.Num_BCX) AS Total
          FROM (SELECT DISTINCT N.Sgl_Uni, N.Num_BCX FROM Novos N) L)
    SELECT S.Saldo INTO vSaldo
      FROM (SELECT K.Total - R.DoComando + R.Acumulado AS Saldo
              FROM (SELECT N.Sgl_Uni, N.Num_BCX,
                           sum(coalesce(N.Vlr_Cre, 0) - coalesce(N.Vlr_Deb, 0))
                               OVER (PARTITION BY N.Sgl_Uni, N.Num_BCX ORDER BY N.Num_Aut) AS Acumulado,
                           sum(coalesce(N.Vlr_Cre, 0) - coalesce(N.Vlr_Deb, 0))
                               OVER (PARTITION BY N.Sgl_Uni, N.Num_BCX) AS DoComando
                      FROM Novos N) R
              JOIN Livros K ON K.Sgl_Uni = R.Sgl_Uni AND K.Num_BCX = R.Num_BCX) S
     WHERE S.Saldo IS NULL OR S.Saldo = 'NaN' OR S.Saldo < 0
     LIMIT 1;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    IF vSaldo < 0 THEN
        RAISE EXCEPTION 'Erro na gravação do BCX: não há saldo suficiente para efetuar este lançamento.'
            USING ERRCODE = 'P0001';
    END IF;
    RAISE EXCEPTION 'Erro na gravação do BCX: o saldo não pôde ser calculado. Verifique os valores lançados.'
        USING ERRCODE = 'P0001';
END
$$;
CREATE TRIGGER TgInsMovBCX AFTER INSERT ON dbo.TbMovBcx REFERENCING NEW TABLE AS Novos
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.FnTgInsMovBCX();
