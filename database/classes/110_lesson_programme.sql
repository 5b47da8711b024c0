-- Lesson programme of a class, copied from its level's programme and then dated
-- lesson by lesson; Num_SubAul above 0 marks an extra activity added after a lesson.
CREATE TABLE dbo.TbFPATurma (
    Num_Per     varchar(8)   NOT NULL,
    Cod_Cur     smallint     NOT NULL,
    Num_Niv     smallint     NOT NULL,
    Num_Tur     smallint     NOT NULL,
    Num_Aul     integer      NOT NULL,
    Cod_FPA     integer      NOT NULL,
    Num_SubAul  smallint     NOT NULL,
    Num_Lic     integer,
    Dur_Atv     smallint,
    Tip_Atv     varchar(70)  NOT NULL,
    Dat_Aul     date,
    Dsc_UltIte  varchar(70),
    Dsc_And     varchar(15),
    CONSTRAINT PkTbFPATurma PRIMARY KEY (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Aul, Cod_FPA, Num_SubAul)
);
