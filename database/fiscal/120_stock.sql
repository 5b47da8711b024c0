-- Balances of the three internal stocks of a product (general, secretary,
-- own consumption) and what is owed to the secretary stock.
CREATE TABLE dbo.TbSaldoEtq (
    Cod_Prd     varchar(9)     NOT NULL,
    Qtd_SldGer  integer,
    Qtd_SldSec  integer,
    Qtd_SldPrp  integer,
    Qtd_DvdSec  integer,
    CONSTRAINT PkTbSaldoEtq PRIMARY KEY (Cod_Prd)
);

-- Stock of a product held by a cash bulletin.
CREATE TABLE dbo.TbSaldoBCX (
    Cod_Prd     varchar(9)     NOT NULL,
    Num_BCX     integer        NOT NULL,
    Sgl_Uni     char(3)        NOT NULL,
    Qtd_Sld     integer,
    CONSTRAINT PkTbSaldoBCX PRIMARY KEY (Sgl_Uni, Num_BCX, Cod_Prd)
);

-- Stock of a product lent to a teacher.
CREATE TABLE dbo.TbSaldoPro (
    Cod_Prd     varchar(9)     NOT NULL,
    Cod_Pro     integer        NOT NULL,
    Qtd_Sld     integer,
    CONSTRAINT PkTbSaldoPro PRIMARY KEY (Cod_Pro, Cod_Prd)
);

-- Stock movements, one row per product and internal location with the
-- location's balances after the movement; a transfer writes an "ST" and an
-- "ET" row under the same Num_Mov.
CREATE TABLE dbo.TbMovEtq (
    Num_Mov     integer        NOT NULL,
    Cod_Prd     varchar(9)     NOT NULL,
    Cod_TipMov  varchar(2)     NOT NULL,
    Tip_Loc     char(1),
    Qde_Mov     integer,
    Num_BCX     integer,
    Cod_Pro     integer,
    Cod_UsuTra  integer ,
    Cod_UsuRec  integer ,
    Num_NF      integer,
    Dat_NF      timestamp(0),
    Dat_Mov     timestamp(0),
    Prc_Cmp     numeric(12,2),
    -- Unit average cost; kept finer than cents so the running average does not drift.
    Vlr_CstMed  numeric(12,4),
    Qtd_SldGer  integer,
    Qtd_SldSec  integer,
    Sgl_Uni     char(3),
    Dat_Cri     timestamp(0),
    CONSTRAINT PkTbMovEtq PRIMARY KEY (Num_Mov, Cod_TipMov)
);
CREATE INDEX akTbMovEtq_Prc_Cmp ON dbo.TbMovEtq (Prc_Cmp);
CREATE INDEX akTbMovEtq_Vlr_CstMed ON dbo.TbMovEtq (Vlr_CstMed);
