-- A document line a refund names, as the refund reads it once under its locks (FnLinhasDevolucao) and then
-- writes from: its key, the checks' outcome (Falha 0: refundable) and what goes back.
CREATE TYPE dbo.TpLinhaDevolucao AS (
    Ord        bigint,
    Cod_NF     integer,
    Num_Ite    integer,
    Cod_Prd    varchar,
    Dat_Emi    date,
    Falha      integer,
    Num_Per    varchar,
    Cod_Alu    integer,
    Cod_Cur    smallint,
    Num_Niv    smallint,
    Num_Tur    smallint,
    Pla_Pgto   smallint,
    Num_Par    smallint,
    Cod_Tax    integer,
    Qtd        numeric,
    Valor      numeric,
    Vlr_Des    numeric,
    Vlr_Mul    numeric,
    Vlr_DebCre numeric,
    Flg_DebCre char(1),
    Dat_Cri    timestamp,
    Acima      smallint
);
