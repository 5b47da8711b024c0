-- A user belongs to a group that exists. Rows an earlier build left in a deleted group would keep the key
-- from being validated: then it guards new and changed rows only.
DO $$
BEGIN
    IF EXISTS (SELECT 1
                 FROM dbo.TbUsuarios U
                WHERE U.Cod_Grp IS NOT NULL
                  AND NOT EXISTS (SELECT 1 FROM dbo.TbGrpUsu G WHERE G.Cod_Grp = U.Cod_Grp)) THEN
        ALTER TABLE dbo.TbUsuarios ADD CONSTRAINT FkTbUsuarios_TbGrpUsu
            FOREIGN KEY (Cod_Grp) REFERENCES dbo.TbGrpUsu (Cod_Grp) NOT VALID;
    ELSE
        ALTER TABLE dbo.TbUsuarios ADD CONSTRAINT FkTbUsuarios_TbGrpUsu
            FOREIGN KEY (Cod_Grp) REFERENCES dbo.TbGrpUsu (Cod_Grp);
    END IF;
END
$$;

-- The counters of the named sequences are written by SpCalculaSequencia only.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbCtrSequencia FROM "Usuarios";

-- The password column holds the login's SCRAM-SHA-256 verifier, longer than the bcrypt hashes it held.
ALTER TABLE dbo.TbUsuarios ALTER COLUMN Dsc_Snh TYPE varchar(200);
