-- The demo branch: one franchise branch in Rio de Janeiro with its parameter row, in the period of the day the
-- demo is built.
UPDATE dbo.TbUF SET Alq_ICMSCtb = 18, Alq_ICMSNCtb = 18 WHERE Cod_UF = 'RJ';

INSERT INTO dbo.TbUnidades (Sgl_Uni, Raz_Soc, CGC, Ins_Est, Ins_Mun, Nom_Ope, End_Uni, Bai, Cid, UF, CEP, Tel,
                            Cod_Cnt, Nom_Dir, Cod_Emp)
VALUES ('CEN', 'ESCOLA DE IDIOMAS CENTRO LTDA', '11.222.333/0001-81', '', '', 'PELX CENTRO',
        'RUA DA ASSEMBLEIA, 10', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20011-000', '(21) 2222-0000',
        '1', 'DIRETORA DEMONSTRAÇÃO', '002');

INSERT INTO dbo.TbParametros (Sgl_Uni, Num_PerAtu, sNumPerLV, Flg_ExeEsc, Flg_Etq, Flg_OpcCurAdu, Flg_FCH,
                              Flg_GruFran, Flg_ImpNF, Flg_EtqCxa, Flg_ECF, Alq_ISS, Per_AnuPro,
                              Per_Liv3CW, Per_Liv3TB, Per_Liv3LCP, Per_Liv2CW, Per_Liv2TB, Dia_BasIFOP,
                              Num_ParVndPrz, nNumVrs, Num_Vrs, iQtdAluCFE, Vrs_WinImpCtf)
VALUES ('CEN', dbo.FnPeriodoDemo(0), '9999/9', 'N', 'U', 'N', 'S',
        'F', 'N', 'N', 'N', 0, 0,
        48, 35, 17, 68, 32, 5,
        3, 2.2, 0, 4, '9X');
