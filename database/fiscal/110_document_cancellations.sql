-- One row per cancellation of an emitted document. An invoice may be emitted
-- and cancelled more than once, so there is no key.
CREATE TABLE dbo.TbNFCanceladas (
    Sgl_Uni       char(3),
    Cod_NF        integer,
    Num_NF        integer,
    Cod_CpmFis    varchar(13),
    Num_CCF       integer,
    Dsc_Jtf       varchar(70),
    Flg_NFCCFFec  char(1)
);
