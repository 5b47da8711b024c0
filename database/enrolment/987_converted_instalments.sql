-- The instalments a financial record's close converted into the student's debit, so that a record reopened and
-- closed again with conversion converts only what no close converted before. Written by the close alone.
-- Conversions made before this table existed were not recorded: they cannot be told from the debits' texts.
CREATE TABLE dbo.TbFFConvertida (
    Num_Per   varchar(8)   NOT NULL,
    Cod_Alu   integer      NOT NULL,
    Cod_Cur   smallint     NOT NULL,
    Num_Niv   smallint     NOT NULL,
    Num_Tur   smallint     NOT NULL,
    Pla_Pgto  smallint     NOT NULL,
    Num_Par   smallint     NOT NULL,
    Dat_Cnv   timestamp(0) NOT NULL,
    CONSTRAINT PkTbFFConvertida PRIMARY KEY (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par),
    CONSTRAINT FkTbFFConvertidaTbFF FOREIGN KEY (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par)
        REFERENCES dbo.TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par)
        ON UPDATE CASCADE ON DELETE CASCADE
);
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON dbo.TbFFConvertida FROM "Usuarios";
