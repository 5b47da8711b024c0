-- The names of the named sequences. SpCalculaSequencia draws only a name listed here; each area lists the
-- names of its own codes. A name with a table and column goes on after the largest code stored there, so a
-- code is never handed out twice when rows get ahead of the counter (a restore, an import, rows written
-- before the counter). A name marked Flg_SoSrv numbers what only the server's functions write (documents,
-- cash books): it is drawn inside them, never by a program on its own.
CREATE TABLE dbo.TbNomSequencia (
    Nom_Seq    varchar(30)  NOT NULL,
    Nom_Tab    varchar(63),
    Nom_Col    varchar(63),
    Flg_SoSrv  char(1)      NOT NULL DEFAULT 'N',
    CONSTRAINT PkTbNomSequencia PRIMARY KEY (Nom_Seq),
    CONSTRAINT CkTbNomSequencia_Nome CHECK (Nom_Seq = upper(btrim(Nom_Seq))),
    CONSTRAINT CkTbNomSequencia_Coluna CHECK ((Nom_Tab IS NULL) = (Nom_Col IS NULL)),
    CONSTRAINT CkTbNomSequencia_SoSrv CHECK (Flg_SoSrv IN ('S', 'N'))
);
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbNomSequencia FROM "Usuarios";

INSERT INTO dbo.TbNomSequencia (Nom_Seq, Nom_Tab, Nom_Col) VALUES
    ('COD_GRP', 'TbGrpUsu', 'Cod_Grp'),
    ('COD_USU', 'TbUsuarios', 'Cod_Usu');
