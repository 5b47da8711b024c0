-- A batch sent to the bank (900: the third instalment of ÍCARO, JÚLIA and KARINA, documents 90001-90003, priced
-- as the remittance prices them) and a processed return (notice 45) on the supervisor's closed bulletin 1: ÍCARO's
-- title liquidated 2.50 short (an amount difference) and a liquidation of a document no instalment holds. The
-- return's credits and its bank deposit cancel out, so the bulletin's balance stays as closed.
INSERT INTO dbo.TbRemBco (CodSeqRem, DatRem, Cod_Usu, QtdTitAct) VALUES (900, current_date - 10, 1, 3);

UPDATE dbo.TbFF f
   SET CodSeqRem = 900, NNumDoc = d.Doc, NNumBco = '0' || d.Doc, DigNNumBco = dbo.FnDigNossoNumero('009', '0' || d.Doc),
       VlrTarCob = v.VlrTarCob, Vlr_Par = v.VlrPar, Vlr_DebCre = v.VlrDebCre, Flg_DebCre = v.FlgDebCre
  FROM (VALUES (8001, '0000090001'), (8002, '0000090002'), (8003, '0000090003')) AS d(Cod_Alu, Doc),
       LATERAL dbo.FnValorParcelaAberta(dbo.FnPeriodoDemo(0), d.Cod_Alu, false, true) v
 WHERE f.Cod_Alu = d.Cod_Alu AND f.Num_Par = 3 AND f.Num_Per = dbo.FnPeriodoDemo(0)
   AND v.Cod_Cur = f.Cod_Cur AND v.Num_Niv = f.Num_Niv AND v.Num_Tur = f.Num_Tur AND v.Pla_Pgto = f.Pla_Pgto
   AND v.Num_Par = f.Num_Par;

INSERT INTO dbo.TbRetBco (CodSeqRet, CodSeqRetAux, CodEmpBco, DatRet, Sgl_Uni, Num_BCX)
VALUES (45, 0, '4567890', current_date - 1, 'CEN', 1);
UPDATE dbo.TbSequencias SET CodSeqRetAux = greatest(CodSeqRetAux, 1);

WITH t AS (
    SELECT f.*, coalesce(f.Vlr_Par, 0) - round(coalesce(f.Vlr_Par, 0) * coalesce(f.Per_Des, 0) * 0.01, 2)
                + coalesce(f.VlrTarCob, 0) AS Titulo
      FROM dbo.TbFF f WHERE f.NNumDoc = '0000090001')
INSERT INTO dbo.TbRetBcoErro (CodSeqRet, CodErroRet, NNumDoc, Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto,
                              Num_Par, Dat_Venc, DatPagto, Vlr_Pago, Vlr_Titulo, Vlr_Multa, Vlr_Dif, BcoCobrador)
SELECT 45, 2, t.NNumDoc, t.Num_Per, t.Cod_Alu, t.Cod_Cur, t.Num_Niv, t.Num_Tur, t.Pla_Pgto, t.Num_Par, t.Dat_Ven::date,
       current_date - 2, t.Titulo - 2.50, t.Titulo, 0, 2.50, '237/03344'
  FROM t
UNION ALL
SELECT 45, 1, '0000099999', '0000/0', 0, 0, 0, 0, 0, 0, current_date + 20, current_date - 2, 120.00, 120.00, 0, 0,
       '237/00456';

UPDATE dbo.TbFF f
   SET Cod_Bxa = 3, Dat_Pgt = current_date - 2, Dat_HorPgt = (current_date - 1)::timestamp + time '09:30',
       Vlr_Pgt = e.Vlr_Pago, Vlr_Mul = 0, CodSeqRet = 45, Num_BCX = 1, Cod_Usu = 1, Num_Alt = coalesce(f.Num_Alt, 0) + 1
  FROM dbo.TbRetBcoErro e
 WHERE e.CodSeqRet = 45 AND e.CodErroRet = 2 AND f.NNumDoc = e.NNumDoc;

INSERT INTO dbo.TbValorAcuPago AS v (Num_Per, Cod_Alu, Cod_Usu, Vlr_Acu)
SELECT f.Num_Per, f.Cod_Alu, 1, f.Vlr_Pgt FROM dbo.TbFF f WHERE f.CodSeqRet = 45
ON CONFLICT (Num_Per, Cod_Alu) DO UPDATE SET Vlr_Acu = v.Vlr_Acu + EXCLUDED.Vlr_Acu;

INSERT INTO dbo.TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu, Tip_Alu)
SELECT 'CEN', 1, b.Num_AutUlt + m.n, m.Cre, m.Deb, c.Num_Cnt, c.Dsc_His, m.Aluno, a.Nom_Alu, m.Tip
  FROM dbo.TbBCX b
 CROSS JOIN (SELECT f.Cod_Alu, f.VlrTarCob, f.Vlr_Pgt FROM dbo.TbFF f WHERE f.CodSeqRet = 45) f
 CROSS JOIN LATERAL (VALUES (1, 'TB', false, f.VlrTarCob, 0::numeric, f.Cod_Alu, 'M'),
                            (2, 'RM', false, f.Vlr_Pgt - f.VlrTarCob, 0::numeric, f.Cod_Alu, 'M'),
                            (3, 'DC', true, 0::numeric, f.Vlr_Pgt, NULL, NULL)) AS m(n, Ope, Debito, Cre, Deb, Aluno, Tip)
  LEFT JOIN LATERAL dbo.FnContaOpeCaixa(m.Ope, 'CEN', m.Debito) c ON true
  LEFT JOIN dbo.TbAlunos a ON a.Cod_Alu = m.Aluno
 WHERE b.Sgl_Uni = 'CEN' AND b.Num_BCX = 1
 ORDER BY m.n;
UPDATE dbo.TbBCX SET Num_AutUlt = (SELECT max(Num_Aut) FROM dbo.TbMovBcx WHERE Sgl_Uni = 'CEN' AND Num_BCX = 1)
 WHERE Sgl_Uni = 'CEN' AND Num_BCX = 1;
