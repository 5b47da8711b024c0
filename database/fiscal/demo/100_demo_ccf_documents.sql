-- Today's consolidated cash of the demo branch, open, holds fee documents sold to other people at the counter
-- (documents without a bulletin stand under the CCF of their day): one to emit, one emitted as a fiscal coupon
-- and one whose coupon was cancelled. The branch's printer codes are those of the printer emulator's tables;
-- the demo prints coupons once the branch is put on the printer (docs/architecture.md).
UPDATE dbo.TbParametros
   SET Cod_IcmsECf = 'T18', Cod_IssECf = 'S05', Msg_ECf = 'OBRIGADO PELA PREFERÊNCIA', Flg_ImpNomECF = 'S';

-- The cash day's demo opens today's CCF already; without it, one is opened here.
INSERT INTO dbo.TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta, Dat_Cri, Vlr_SldAnt)
SELECT 'CEN', coalesce(max(C.Num_CCF), 0) + 1, current_date, 'A', current_date + time '08:00', 0
  FROM dbo.TbCCF C
HAVING NOT EXISTS (SELECT 1 FROM dbo.TbCCF T WHERE T.Sgl_Uni = 'CEN' AND T.Dat_CCF::date = current_date);
INSERT INTO dbo.TbCtrSequencia (Nom_Seq, Num_Seq) SELECT 'NUM_CCF', max(Num_CCF) FROM dbo.TbCCF
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(dbo.TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);

WITH Docs (Nom_Dst, Cod_Tax, Qtd, Vlr, Flg_Sit, Cod_CpmFis, Flg_ECF) AS (
    VALUES ('FERNANDA ROCHA', 4, 2, 17.00, 'N', NULL, NULL),
           ('RICARDO NUNES', 2, 1, 5.00, 'E', '0002.0001/001', 'PS'),
           ('BEATRIZ SOUZA', 3, 1, 25.00, 'N', NULL, NULL)),
Novos AS (
    INSERT INTO dbo.TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Nom_Dst, Dat_Emi, Dat_Cri, Dat_Sai, Cod_CpmFis, Flg_Sit,
                                 Flg_Rec, Flg_ECF, Flg_NFCCFFec, Vlr_Prd, Vlr_Ser, Vlr_Tot, Vlr_ISS)
    SELECT 'CEN', NULL, '5.933', D.Nom_Dst, current_date, localtimestamp(0),
           CASE WHEN D.Flg_Sit = 'E' THEN localtimestamp(0) END, D.Cod_CpmFis, D.Flg_Sit,
           CASE WHEN D.Flg_Sit = 'E' THEN 'N' ELSE 'S' END, D.Flg_ECF, 'N', 0, D.Vlr, D.Vlr, 0
      FROM Docs D
    RETURNING Cod_NF, Nom_Dst, Cod_CpmFis)
INSERT INTO dbo.TbServicosNFEmi (Cod_NF, Num_Ite, Cod_Tax, Qtd, Vlr_Tot, Vlr_Mul, Dat_Cri, Cod_CpmFis)
SELECT N.Cod_NF, 1, D.Cod_Tax, D.Qtd, D.Vlr, 0, localtimestamp(0), N.Cod_CpmFis
  FROM Novos N JOIN Docs D ON D.Nom_Dst = N.Nom_Dst;

INSERT INTO dbo.TbNFCanceladas (Sgl_Uni, Cod_NF, Num_NF, Cod_CpmFis, Num_CCF, Dsc_Jtf, Flg_NFCCFFec)
SELECT 'CEN', N.Cod_NF, 10001, '0001.0001/001',
       (SELECT max(C.Num_CCF) FROM dbo.TbCCF C WHERE C.Sgl_Uni = 'CEN' AND C.Dat_CCF::date = current_date),
       'VALOR DIGITADO ERRADO', 'N'
  FROM dbo.TbNFEmitida N
 WHERE N.Nom_Dst = 'BEATRIZ SOUZA' AND N.Dat_Emi = current_date;
