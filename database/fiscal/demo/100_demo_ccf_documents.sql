-- Today's consolidated cash of the demo branch, open, holds fee documents sold to other people at CARLA_SOUZA's
-- desk (cashdesk/demo/300): one to emit, one emitted as a fiscal coupon and one whose coupon was cancelled, the
-- printer's last before it. The branch's printer codes are those of the printer emulator's tables; the demo prints
-- coupons once the branch is put on the printer (docs/architecture.md).
UPDATE dbo.TbParametros
   SET Cod_IcmsECf = 'T18', Cod_IssECf = 'S05', Msg_ECf = 'OBRIGADO PELA PREFERÊNCIA', Flg_ImpNomECF = 'S';

SELECT dbo.FnDemoEmiteCupom(N.Cod_NF, '0001.0001/001', 'PS', current_date + time '11:06') FROM dbo.TbNFEmitida N
 WHERE N.Num_BCX = 5 AND N.Nom_Dst = 'BEATRIZ SOUZA';
SELECT dbo.FnDemoCancelaCupom(N.Cod_NF, 'VALOR DIGITADO ERRADO') FROM dbo.TbNFEmitida N
 WHERE N.Num_BCX = 5 AND N.Nom_Dst = 'BEATRIZ SOUZA';
SELECT dbo.FnDemoEmiteCupom(N.Cod_NF, '0002.0001/001', 'PS', current_date + time '11:16') FROM dbo.TbNFEmitida N
 WHERE N.Num_BCX = 5 AND N.Nom_Dst = 'RICARDO NUNES';
