-- Consolidated branch cash (CCF): groups the cash bulletins of one day.
CREATE TABLE dbo.TbCCF (
    Sgl_Uni        char(3)        NOT NULL,
    Num_CCF        integer        NOT NULL,
    Dat_CCF        timestamp(0),
    Flg_Sta        char(1),
    Dat_Cri        timestamp(0),
    Dat_Fec        timestamp(0),
    Vlr_Sld        numeric(12,2),
    Vlr_SldAnt     numeric(12,2),
    Cod_UsuIniSld  integer ,
    Dat_IniSld     timestamp(0),
    Vlr_Din        numeric(12,2),
    Vlr_Chq        numeric(12,2),
    Vlr_ChqDev     numeric(12,2),
    CONSTRAINT PkTbCCF PRIMARY KEY (Sgl_Uni, Num_CCF)
);

-- Cash bulletins (BCX): one operator's cash book of one working day, with its
-- opening balance and, once closed, the composition of its closing balance.
CREATE TABLE dbo.TbBCX (
    Sgl_Uni        char(3)        NOT NULL,
    Num_BCX        integer        NOT NULL,
    Num_CCF        integer,
    Dat_BCX        timestamp(0),
    Cod_Usu        integer ,
    Flg_Sta        char(1),
    Flg_Icp        char(1),
    Vlr_SldIni     numeric(12,2),
    Vlr_SldDin     numeric(12,2),
    Vlr_SldChqDep  numeric(12,2),
    Vlr_SldChqDev  numeric(12,2),
    Vlr_SldTot     numeric(12,2),
    CONSTRAINT PkTbBCX PRIMARY KEY (Sgl_Uni, Num_BCX)
);

-- Cash movements: the lines of a bulletin, numbered within it by their
-- authentication number. The history holds the operation's template with its
-- tokens replaced, which may list several cheque numbers, hence unbounded.
CREATE TABLE dbo.TbMovBcx (
    Sgl_Uni     char(3)        NOT NULL,
    Num_BCX     integer        NOT NULL,
    Num_Aut     integer        NOT NULL,
    Vlr_Cre     numeric(12,2),
    Vlr_Deb     numeric(12,2),
    Num_Cnt     varchar(30),
    Dsc_His     text,
    Cod_Alu     integer,
    Nom_Alu     varchar(50),
    Tip_Alu     char(1),
    Cod_NF      integer,
    Num_NF      integer,
    Flg_Rec     char(1),
    Nom_Emp     varchar(40),
    Dat_Dep     timestamp(0),
    Cod_CpmFis  varchar(13),
    CONSTRAINT PkTbMovBcx PRIMARY KEY (Sgl_Uni, Num_BCX, Num_Aut)
);
