-- The due-date rows 2..n of a regular plan come and go with the plan (dates empty until the screen sets them);
-- plan 1 and the course line's plans have none. A plan its instalments use is kept.
CREATE OR REPLACE FUNCTION dbo.FnPlanoLV(pNumPer varchar, pFlgTipCur varchar) RETURNS boolean
LANGUAGE sql STABLE AS $$
SELECT pFlgTipCur = 'F' OR pNumPer = (SELECT coalesce(p.sNumPerLV, '9999/9') FROM dbo.TbParametros p LIMIT 1)
       OR (pNumPer = '9999/9' AND NOT EXISTS (SELECT 1 FROM dbo.TbParametros))
$$;

CREATE OR REPLACE FUNCTION dbo.FnTgPlanoPgtoInclusao() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.Pla_Pgto > 1 AND NOT coalesce(dbo.FnPlanoLV(NEW.Num_Per, NEW.Flg_TipCur), false) THEN
        INSERT INTO dbo.TbDatVen (Num_Per, Pla_Pgto, Num_Par)
        SELECT NEW.Num_Per, NEW.Pla_Pgto, g FROM generate_series(2, NEW.Pla_Pgto) g
        ON CONFLICT DO NOTHING;
    END IF;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS TgPlanoPgtoInclusao ON dbo.TbPlanoPgto;
CREATE TRIGGER TgPlanoPgtoInclusao AFTER INSERT ON dbo.TbPlanoPgto
    FOR EACH ROW EXECUTE FUNCTION dbo.FnTgPlanoPgtoInclusao();

CREATE OR REPLACE FUNCTION dbo.FnTgPlanoPgtoExclusao() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM dbo.TbFF f WHERE f.Num_Per = OLD.Num_Per AND f.Pla_Pgto = OLD.Pla_Pgto) THEN
        RAISE EXCEPTION 'Plano de pagamento em uso não pode ser excluído.' USING ERRCODE = 'P0001';
    END IF;
    DELETE FROM dbo.TbDatVen d WHERE d.Num_Per = OLD.Num_Per AND d.Pla_Pgto = OLD.Pla_Pgto;
    DELETE FROM dbo.TbCoPrvPgt c WHERE c.Num_Per = OLD.Num_Per AND c.Pla_Pgto = OLD.Pla_Pgto;
    RETURN OLD;
END
$$;
DROP TRIGGER IF EXISTS TgPlanoPgtoExclusao ON dbo.TbPlanoPgto;
CREATE TRIGGER TgPlanoPgtoExclusao BEFORE DELETE ON dbo.TbPlanoPgto
    FOR EACH ROW EXECUTE FUNCTION dbo.FnTgPlanoPgtoExclusao();

-- A changed due date reaches the open instalments of the enrolments that chose that set (no set: "PA");
-- paid or exempted instalments keep theirs, and a cleared date is not carried.
CREATE OR REPLACE FUNCTION dbo.FnTgUpdDatVen() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE dbo.TbFF f
       SET Dat_Ven = d.Nova
      FROM dbo.TbMatricula m
     CROSS JOIN LATERAL (
        SELECT CASE coalesce(m.Flg_DatVen, 'PA')
                    WHEN 'PA' THEN NEW.Dat_Ven WHEN 'A1' THEN NEW.Dat_Alt1 WHEN 'A2' THEN NEW.Dat_Alt2
                    WHEN 'A3' THEN NEW.Dat_Alt3 WHEN 'A4' THEN NEW.Dat_Alt4 END AS Nova,
               CASE coalesce(m.Flg_DatVen, 'PA')
                    WHEN 'PA' THEN OLD.Dat_Ven WHEN 'A1' THEN OLD.Dat_Alt1 WHEN 'A2' THEN OLD.Dat_Alt2
                    WHEN 'A3' THEN OLD.Dat_Alt3 WHEN 'A4' THEN OLD.Dat_Alt4 END AS Antiga) d
     WHERE f.Num_Per = NEW.Num_Per AND f.Pla_Pgto = NEW.Pla_Pgto AND f.Num_Par = NEW.Num_Par
       AND f.Cod_Bxa IS NULL
       AND m.Num_Per = f.Num_Per AND m.Cod_Cur = f.Cod_Cur AND m.Num_Niv = f.Num_Niv
       AND m.Num_Tur = f.Num_Tur AND m.Cod_Alu = f.Cod_Alu
       AND d.Nova IS NOT NULL AND d.Nova IS DISTINCT FROM d.Antiga;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS TgUpdDatVen ON dbo.TbDatVen;
CREATE TRIGGER TgUpdDatVen AFTER UPDATE ON dbo.TbDatVen
    FOR EACH ROW EXECUTE FUNCTION dbo.FnTgUpdDatVen();
