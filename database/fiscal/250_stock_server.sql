-- Stock movement numbers come from a sequence: two workstations posting at once never wait on a table lock
-- for a number, and a transfer's two rows share one.
CREATE SEQUENCE dbo.SqNumMovEtq;
SELECT setval('dbo.SqNumMovEtq', greatest(coalesce(max(Num_Mov), 0), 1), max(Num_Mov) IS NOT NULL) FROM dbo.TbMovEtq;

-- The screen that made a document without a bulletin ("ESEtq" stock exit, "NFAvulsa" equipment invoice):
-- its right lets a user emit it.
ALTER TABLE dbo.TbNFEmitida ADD COLUMN Org_Doc varchar(10);

-- The receiving user's consent to a stock movement: drawn on a session that user opened with his own
-- password, spent once by the posting, within minutes.
CREATE TABLE dbo.TbAutMovEtq (
    Num_Tok     uuid           NOT NULL DEFAULT gen_random_uuid(),
    Cod_Usu     integer        NOT NULL,
    Dat_Cri     timestamp(0)   NOT NULL DEFAULT LOCALTIMESTAMP(0),
    CONSTRAINT PkTbAutMovEtq PRIMARY KEY (Num_Tok)
);

-- Stand-alone equipment products take their codes from this counter.
INSERT INTO dbo.TbNomSequencia (Nom_Seq, Flg_SoSrv) VALUES ('COD_PRDAVU', 'S');
