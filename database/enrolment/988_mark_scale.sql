-- Marks keep their scale: 0 to the course's maximum (10 in the regular courses, 100 in the course line), never
-- NaN or infinite. A mark stored outside it before the rule is kept here, with its row's key, and emptied in its
-- row, so the upgrade neither fails nor loses it; the secretary types it again on its scale.
CREATE TABLE dbo.TbNotasForaEscala (
    Tabela  varchar(30)       NOT NULL,
    Chave   jsonb             NOT NULL,
    Coluna  varchar(30)       NOT NULL,
    Valor   double precision  NOT NULL,
    Dat     timestamp(0)      NOT NULL DEFAULT LOCALTIMESTAMP(0)
);
REVOKE ALL ON dbo.TbNotasForaEscala FROM "Usuarios";

-- A placement test's mark, on the scale of the course line it may classify for at most.
INSERT INTO dbo.TbNotasForaEscala (Tabela, Chave, Coluna, Valor)
SELECT 'TbCCT', jsonb_build_object('num_per', Num_Per, 'dat', Dat), 'Not_Tst', Not_Tst
  FROM dbo.TbCCT WHERE NOT (Not_Tst BETWEEN 0 AND 100);
UPDATE dbo.TbCCT SET Not_Tst = NULL WHERE NOT (Not_Tst BETWEEN 0 AND 100);
ALTER TABLE dbo.TbCCT ADD CONSTRAINT CkTbCCT_NotTst CHECK (Not_Tst BETWEEN 0 AND 100);
