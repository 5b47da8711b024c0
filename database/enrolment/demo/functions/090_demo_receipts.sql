-- The demo's instalments paid at the desk are received as the cash desk receives them: per student a document
-- with an item per instalment and a movement, which the settlement writer numbers on the bulletin's counter
-- while it writes the instalments off, for the bulletin's owner. pBaixas holds what each instalment takes (Vlr_Par
-- its price, Vlr_Pgt what was paid, the difference being its discount). A closed bulletin pNumBCX (a past day's)
-- grows in cash and total by what it received, as its close would have counted them; in an open one (today's) the
-- history keeps its document's placeholder, which the document's emission fills, and the close counts the cash.
CREATE OR REPLACE FUNCTION dbo.FnDemoRecebeParcelas(pSglUni varchar, pNumBCX integer, pAgora timestamp,
                                                    pBaixas dbo.TpBaixaParcela[])
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vMovs dbo.TpMovimentoCaixa[];
    vBCX TbBCX;
BEGIN
    SELECT * INTO vBCX FROM TbBCX X WHERE X.Sgl_Uni = pSglUni AND X.Num_BCX = pNumBCX;
    WITH Ope AS (SELECT O.Num_Cnt, O.Dsc_His, O.Cod_CFO
                   FROM FnContasOperacoes(pSglUni, ARRAY['RM']::varchar[], ARRAY[false]) O),
    D AS MATERIALIZED (
        SELECT nextval(pg_get_serial_sequence('dbo.tbnfemitida', 'cod_nf'))::integer AS Cod_NF, X.Cod_Alu, X.Total,
               A.Nom_Alu, A.End_Res, A.Bai_Res, A.Cid_Res, A.CEP_Res, A.UF_Res
          FROM (SELECT B.Cod_Alu, sum(B.Vlr_Pgt) AS Total FROM unnest(pBaixas) B
                 GROUP BY B.Cod_Alu ORDER BY B.Cod_Alu OFFSET 0) X
          JOIN TbAlunos A ON A.Cod_Alu = X.Cod_Alu),
    Notas AS (
        INSERT INTO TbNFEmitida (Cod_NF, Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, End_Dst, Bai_Dst, Cid_Dst,
                                 CEP_Dst, UF_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Vlr_Prd, Vlr_Ser, Vlr_Tot)
        SELECT D.Cod_NF, pSglUni, pNumBCX, Ope.Cod_CFO, D.Cod_Alu, left(D.Nom_Alu, 50), D.End_Res, D.Bai_Res,
               D.Cid_Res, D.CEP_Res, D.UF_Res, pAgora::date, pAgora, 'N', 'S', 0, D.Total, D.Total
          FROM D CROSS JOIN Ope),
    Itens AS (
        INSERT INTO TbServicosNFEmi (Cod_NF, Num_Ite, Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par,
                                     Vlr_Des, Vlr_Tot, Vlr_Mul, Dat_Cri)
        SELECT D.Cod_NF, row_number() OVER (PARTITION BY D.Cod_NF ORDER BY B.Num_Per, B.Cod_Cur, B.Num_Niv, B.Num_Par),
               B.Num_Per, B.Cod_Alu, B.Cod_Cur, B.Num_Niv, B.Num_Tur, B.Pla_Pgto, B.Num_Par, B.Vlr_Par - B.Vlr_Pgt,
               B.Vlr_Pgt, B.Vlr_Mul, pAgora
          FROM unnest(pBaixas) B JOIN D ON D.Cod_Alu = B.Cod_Alu)
    SELECT array_agg(ROW(D.Total, 0, Ope.Num_Cnt,
                         CASE WHEN vBCX.Flg_Sta = 'A' THEN coalesce(Ope.Dsc_His, 'RECEBIMENTO DE MENSALIDADE NF No. <NF>')
                              ELSE coalesce(FnSubstituiToken(Ope.Dsc_His, '<NF>', D.Cod_NF::text),
                                            'RECEBIMENTO DE MENSALIDADE NF No. ' || D.Cod_NF) END,
                         D.Cod_Alu, D.Nom_Alu, 'M', D.Cod_NF, 'S')::dbo.TpMovimentoCaixa ORDER BY D.Cod_NF)
      INTO vMovs
      FROM D CROSS JOIN Ope;
    PERFORM FnGravaLiquidacao(pSglUni, pNumBCX, vBCX.Cod_Usu, pAgora, (SELECT btrim(P.Num_PerAtu) FROM TbParametros P LIMIT 1),
                              pBaixas, vMovs);
    UPDATE TbBCX X
       SET Vlr_SldDin = coalesce(X.Vlr_SldDin, X.Vlr_SldIni) + R.Total,
           Vlr_SldTot = coalesce(X.Vlr_SldTot, X.Vlr_SldIni) + R.Total
      FROM (SELECT sum(M.Vlr_Cre) AS Total FROM unnest(vMovs) M) R
     WHERE X.Sgl_Uni = pSglUni AND X.Num_BCX = pNumBCX AND X.Flg_Sta = 'F';
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDemoRecebeParcelas(varchar, integer, timestamp, dbo.TpBaixaParcela[])
    FROM PUBLIC, "Usuarios";

-- The instalments of pParcelas received whole at their price on the day of pAgora.
CREATE OR REPLACE FUNCTION dbo.FnDemoRecebeAoPreco(pSglUni varchar, pNumBCX integer, pAgora timestamp,
                                                   pParcelas dbo.TbFF[])
RETURNS void LANGUAGE sql SET search_path = dbo, public, pg_temp AS $$
SELECT FnDemoRecebeParcelas(pSglUni, pNumBCX, pAgora,
    (SELECT array_agg(ROW(f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par, 1, p.VlrPar, 0,
                          NULL, NULL, NULL, p.VlrPar, pAgora::date, NULL)::dbo.TpBaixaParcela
                      ORDER BY f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par)
       FROM unnest(pParcelas) f
      CROSS JOIN LATERAL FnPrecoParcela(f.Num_Per, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Cod_Alu, f.Pla_Pgto) p))
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDemoRecebeAoPreco(varchar, integer, timestamp, dbo.TbFF[]) FROM PUBLIC, "Usuarios";

-- The supervisor's bulletin pNumBCX of the past day pDia, closed and already carried into a later one as the demo's
-- past days are, for the receipts of that day; the bulletin counter goes on after it. Its number.
CREATE OR REPLACE FUNCTION dbo.FnDemoBoletimPassado(pSglUni varchar, pNumBCX integer, pDia date)
RETURNS integer LANGUAGE sql SET search_path = dbo, public, pg_temp AS $$
INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Vlr_SldDin, Vlr_SldChqDep,
                   Vlr_SldChqDev, Vlr_SldTot, Num_AutUlt)
VALUES (pSglUni, pNumBCX, pDia, 1, 'F', 'S', 0, 0, 0, 0, 0, 0);
INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('NUM_BCX', pNumBCX)
ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = greatest(TbCtrSequencia.Num_Seq, EXCLUDED.Num_Seq);
SELECT pNumBCX;
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDemoBoletimPassado(varchar, integer, date) FROM PUBLIC, "Usuarios";

-- The instalments of pParcelas, each the last one its student paid at the desk, refunded for pMotivo at pAgora as
-- the desk refunds them: per student a refund of the lines of their receipts, written by the desk's refund writer
-- on the supervisor's closed bulletin pNumBCX, which must hold the cash it pays out; its cash and total fall by
-- what it paid out as its close would have counted them.
CREATE OR REPLACE FUNCTION dbo.FnDemoDevolveParcelas(pSglUni varchar, pNumBCX integer, pAgora timestamp,
                                                     pMotivo varchar, pParcelas dbo.TbFF[])
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
DECLARE
    vAlu record;
    vCodNF integer;
    vPago numeric := 0;
BEGIN
    FOR vAlu IN SELECT f.Cod_Alu,
                       jsonb_agg(jsonb_build_object('Cod_NF', S.Cod_NF, 'Cod_Cur', f.Cod_Cur, 'Num_Niv', f.Num_Niv,
                                                    'Num_Tur', f.Num_Tur, 'Pla_Pgto', f.Pla_Pgto, 'Num_Par', f.Num_Par)
                                 ORDER BY f.Num_Per, f.Cod_Cur, f.Num_Niv, f.Num_Par) AS Itens
                  FROM unnest(pParcelas) f
                  JOIN TbServicosNFEmi S ON S.Num_Per = f.Num_Per AND S.Cod_Alu = f.Cod_Alu AND S.Cod_Cur = f.Cod_Cur
                                        AND S.Num_Niv = f.Num_Niv AND S.Num_Tur = f.Num_Tur
                                        AND S.Pla_Pgto = f.Pla_Pgto AND S.Num_Par = f.Num_Par
                  JOIN TbNFEmitida N ON N.Cod_NF = S.Cod_NF AND N.Num_BCX = f.Num_BCX
                 GROUP BY f.Cod_Alu ORDER BY f.Cod_Alu LOOP
        vCodNF := FnGravaDevolucao(pSglUni, pNumBCX, vAlu.Cod_Alu, NULL, 'DM', vAlu.Itens, 1, pMotivo, true, pAgora);
        vPago := vPago + (SELECT N.Vlr_Tot FROM TbNFEmitida N WHERE N.Cod_NF = vCodNF);
    END LOOP;
    UPDATE TbBCX X SET Vlr_SldDin = X.Vlr_SldDin - vPago, Vlr_SldTot = X.Vlr_SldTot - vPago
     WHERE X.Sgl_Uni = pSglUni AND X.Num_BCX = pNumBCX;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.FnDemoDevolveParcelas(varchar, integer, timestamp, varchar, dbo.TbFF[])
    FROM PUBLIC, "Usuarios";
