-- Scholarship proofs: at most one per enrolment and scholarship type. The proof
-- form binds its edits to the columns by position.
CREATE TABLE dbo.TbFCB (
    Num_Per     varchar(8)     NOT NULL,
    Cod_Cur     smallint        NOT NULL,
    Num_Niv     smallint        NOT NULL,
    Num_Tur     smallint        NOT NULL,
    Cod_Alu     integer        NOT NULL,
    Cod_TipBol  integer        NOT NULL,
    Dat_FCB     date,
    Per_FCB     numeric(9,4),
    Cod_Usu     integer,
    Dat_Cri     timestamp(0),
    -- Change counter; the proof form neither shows nor writes it.
    Num_Alt     integer,
    Nom_EmpEsc  varchar(40),
    CONSTRAINT PkTbFCB PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol)
);
CREATE INDEX IxTbFCB_NumPerCodCurNumNivNumTurCodAluDatCri
    ON dbo.TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Cri);
