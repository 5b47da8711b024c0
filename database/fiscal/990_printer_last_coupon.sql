-- The last coupon each fiscal printer of a branch emitted, by the printer's number (the code's last three
-- digits): only that coupon may be cancelled, and once cancelled no earlier one becomes the last. Kept by the
-- server from the documents emitted as coupons; owner only.
CREATE TABLE dbo.TbUltimoCupomECF (
    Sgl_Uni     char(3)        NOT NULL,
    Num_ECF     char(3)        NOT NULL,
    Cod_NF      integer        NOT NULL,
    Cod_CpmFis  varchar(13)    NOT NULL,
    Dat_Sai     timestamp(0),
    Flg_Can     char(1)        NOT NULL DEFAULT 'N',
    CONSTRAINT PkTbUltimoCupomECF PRIMARY KEY (Sgl_Uni, Num_ECF),
    CONSTRAINT CkTbUltimoCupomECF_FlgCan CHECK (Flg_Can IN ('S', 'N'))
);
REVOKE ALL ON dbo.TbUltimoCupomECF FROM "Usuarios";

INSERT INTO dbo.TbUltimoCupomECF (Sgl_Uni, Num_ECF, Cod_NF, Cod_CpmFis, Dat_Sai)
SELECT DISTINCT ON (N.Sgl_Uni, substr(N.Cod_CpmFis, 11, 3))
       N.Sgl_Uni, substr(N.Cod_CpmFis, 11, 3), N.Cod_NF, N.Cod_CpmFis, N.Dat_Sai
  FROM dbo.TbNFEmitida N
 WHERE N.Flg_Sit = 'E' AND N.Cod_CpmFis ~ '^[0-9]{4}\.[0-9]{4}/[0-9]{3}$' AND N.Sgl_Uni IS NOT NULL
 ORDER BY N.Sgl_Uni, substr(N.Cod_CpmFis, 11, 3), N.Dat_Sai DESC NULLS LAST, N.Cod_NF DESC;
