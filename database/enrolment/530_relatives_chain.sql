-- Members of the relatives' discount chains, one row per member and period;
-- Num_CPBPro links a member to the next one (0 at the end of the chain).
CREATE TABLE dbo.TbCPB (
    Num_Per     varchar(8)     NOT NULL,
    Num_CPB     integer        NOT NULL,
    Num_CDA     integer,
    Num_CPBPro  integer,
    Cod_Alu     integer,
    Nom_Alu     varchar(50),
    Sgl_Uni     char(3),
    Gra_Par     varchar(40),
    Per_Des     numeric(5,2),
    Flg_Bas     char(1),
    Cod_Usu     integer,
    Dat_Cri     timestamp(0),
    CONSTRAINT PkTbCPB PRIMARY KEY (Num_Per, Num_CPB)
);

-- One row per chain: its first member and its base member.
CREATE TABLE dbo.TbCadeia (
    Num_CDA     integer        NOT NULL,
    Num_CPBPri  integer,
    Num_CPBBas  integer,
    CONSTRAINT PkTbCadeia PRIMARY KEY (Num_CDA)
);
