-- User groups; group 1 (administrators) can never be deleted.
CREATE TABLE dbo.TbGrpUsu (
    Cod_Grp     smallint    NOT NULL,
    Dsc_Grp     varchar(20),
    Flg_GrpAdm  char(1),
    CONSTRAINT PkTbGrpUsu PRIMARY KEY (Cod_Grp)
);

-- Users of the programs; each is also a login role of the server named as Nom_Usu. Dsc_Snh holds a salted
-- hash of the scrambled password, never a reversible form.
CREATE TABLE dbo.TbUsuarios (
    Cod_Usu     integer     NOT NULL,
    Cod_Grp     smallint,
    Cod_Pro     integer,
    Num_Cnt     varchar(30),
    Nom_Usu     varchar(20) NOT NULL,
    Dsc_Snh     varchar(100),
    Flg_Sit     varchar(3),
    Obs_Usu     varchar(50),
    CONSTRAINT PkTbUsuarios PRIMARY KEY (Cod_Usu),
    CONSTRAINT UqTbUsuarios_NomUsu UNIQUE (Nom_Usu)
);

-- Known functions: each governs the screen component named in Nom_Obj (compared exactly).
CREATE TABLE dbo.TbFuncoes (
    Cod_Fun     integer     NOT NULL,
    Dsc_Fun     varchar(50),
    Nom_Obj     varchar(50),
    CONSTRAINT PkTbFuncoes PRIMARY KEY (Cod_Fun)
);

-- Functions granted to groups.
CREATE TABLE dbo.TbAcessos (
    Cod_Grp     smallint    NOT NULL,
    Cod_Fun     integer     NOT NULL,
    CONSTRAINT PkTbAcessos PRIMARY KEY (Cod_Grp, Cod_Fun)
);

-- Users may read every column of TbUsuarios but the password hash, and change none of the login columns:
-- creating users and changing passwords go through the administration functions.
REVOKE ALL ON dbo.TbUsuarios FROM "Usuarios";
GRANT SELECT (Cod_Usu, Cod_Grp, Cod_Pro, Num_Cnt, Nom_Usu, Flg_Sit, Obs_Usu) ON dbo.TbUsuarios TO "Usuarios";
GRANT UPDATE (Cod_Grp, Cod_Pro, Num_Cnt, Flg_Sit, Obs_Usu) ON dbo.TbUsuarios TO "Usuarios";
