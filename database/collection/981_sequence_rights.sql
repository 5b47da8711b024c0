-- The rights that draw a named counter from a program: the rights of the screens that number with it. A name
-- without a row here is drawn only inside the server's functions that use it. Listed after every area has
-- named its counters.
CREATE TABLE dbo.TbDirSequencia (
    Nom_Seq  varchar(30)  NOT NULL,
    Nom_Obj  varchar(50)  NOT NULL,
    CONSTRAINT PkTbDirSequencia PRIMARY KEY (Nom_Seq, Nom_Obj),
    CONSTRAINT CkTbDirSequencia_Nome CHECK (Nom_Seq = upper(btrim(Nom_Seq)))
);
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbDirSequencia FROM "Usuarios";

INSERT INTO dbo.TbDirSequencia (Nom_Seq, Nom_Obj) VALUES
    ('COD_GRP', 'TbsGrupos'),
    ('COD_USU', 'TbsUsuarios'),
    ('COD_ALU', 'MitMatPreMat'),
    ('COD_ALU', 'MitOpeFCA'),
    ('COD_ALU', 'MitTROU'),
    ('COD_ALU', 'MitMT'),
    ('COD_ALU', 'MitOpeCPLV'),
    ('COD_OPE', 'MitPlaCnt'),
    ('COD_PRO', 'MitQuaProAtv'),
    ('COD_DPL', 'MitQuaProAtv'),
    ('COD_CUREXT', 'MitQuaProAtv'),
    ('COD_EXPPRO', 'MitQuaProAtv'),
    ('COD_CURMET', 'MitQuaProAtv'),
    ('COD_AVL', 'MitQuaProAtv'),
    ('ICODESC', 'MitCadEsc'),
    ('ICODBAI', 'MitCadEsc'),
    ('COD_CUR', 'MitCurNivTodFil'),
    ('COD_FPA', 'MitFPA'),
    ('COD_TAX', 'MitVlrTax'),
    ('COD_ESC', 'MitEscNiv'),
    ('CODSEQREM', 'MnuRemessa');
