-- Expected period cost of a regular-course class by level, teacher letter and
-- band of average students (base of the teacher-expense control).
CREATE TABLE dbo.TbDespProfCurReg (
    Cod_Cur     smallint       NOT NULL,
    Num_Niv     smallint       NOT NULL,
    Let         varchar(5)     NOT NULL,
    Fxa_Ini     integer        NOT NULL,
    Fxa_Fim     integer        NOT NULL,
    Vlr_TotPer  numeric(12,2)  NOT NULL,
    CONSTRAINT PkTbDespProfCurReg PRIMARY KEY (Cod_Cur, Num_Niv, Let, Fxa_Ini, Fxa_Fim)
);

-- Hour value by teacher letter for revision courses and extra activities.
CREATE TABLE dbo.TbDespProfCurRev (
    Let      varchar(5)     NOT NULL,
    Vlr_Hor  numeric(12,2),
    CONSTRAINT PkTbDespProfCurRev PRIMARY KEY (Let)
);

-- Courses marked as special (left out of the capture counts).
CREATE TABLE dbo.TbCurEsp (
    Cod_Cur  smallint  NOT NULL,
    CONSTRAINT PkTbCurEsp PRIMARY KEY (Cod_Cur)
);

-- Word-processor template files of the promotion and conclusion certificates
-- of a level, with and without frame, plain and "_WXP" variants.
CREATE TABLE dbo.TbCertificados (
    Cod_Cur            smallint      NOT NULL,
    Num_Niv            smallint      NOT NULL,
    Arq_PrmSemMld      varchar(255),
    Arq_PrmComMld      varchar(255),
    Arq_PrmSemMld_WXP  varchar(255),
    Arq_PrmComMld_WXP  varchar(255),
    Arq_ConSemMld      varchar(255),
    Arq_ConComMld      varchar(255),
    Arq_ConSemMld_WXP  varchar(255),
    Arq_ConComMld_WXP  varchar(255),
    CONSTRAINT PkTbCertificados PRIMARY KEY (Cod_Cur, Num_Niv)
);
