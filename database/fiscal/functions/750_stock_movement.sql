-- Books one stock movement of a product inside the caller's transaction and returns its number.
--   pTipMov "E": from outside, a cash bulletin or a teacher into the internal stock pTip_LocEnt;
--           "S": from the internal stock pTip_LocSai to a cash bulletin, a teacher or outside;
--           "T": between the internal stocks pTip_LocSai and pTip_LocEnt.
-- Internal stocks are "G" (general), "S" (secretary) and "P" (own consumption). The other side is the cash
-- bulletin pNum_BCX of branch pSgl_Uni when given, else the teacher pCod_Pro when given, else outside.
-- Each movement writes one TbMovEtq row at its internal stock ("E" or "S"), a transfer two ("ST", "ET"), each
-- with the general and secretary balances after the movement. A balance that would go below zero refuses the
-- movement with an error. A transfer from the secretary stock to own consumption adds to what own consumption
-- owes the secretary (Qtd_DvdSec); one back pays it off, never below zero. pRB changes nothing here.
-- Internal: program users move stock through SpMovEstoque, which checks who may.
CREATE OR REPLACE FUNCTION dbo.SpUpdMovEtq(pCod_Prd varchar, pTipMov varchar, pTip_LocEnt varchar, pTip_LocSai varchar,
                                pQde_Mov integer, pNum_BCX integer, pCod_Pro integer, pCod_UsuTra integer,
                                pCod_UsuRec integer, pNum_NF integer, pDat_NF timestamp, pPrcCmp numeric,
                                pSgl_Uni varchar, pRB varchar, OUT Num_Mov integer)
LANGUAGE plpgsql
SET search_path = dbo, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    vTip     varchar := upper(btrim(pTipMov));
    vEnt     varchar := NULLIF(upper(btrim(pTip_LocEnt)), '');
    vSai     varchar := NULLIF(upper(btrim(pTip_LocSai)), '');
    vUni     varchar := COALESCE(NULLIF(btrim(pSgl_Uni), ''), (SELECT P.Sgl_Uni FROM dbo.TbParametros P LIMIT 1));
    vGer     integer;
    vSec     integer;
    vPrp     integer;
    vSaldo   integer;
    vCstAnt  numeric(12,4);
    vCst     numeric(12,4);
    vAgora   timestamp(0) := LOCALTIMESTAMP(0);
BEGIN
    PERFORM dbo.ExigeUsuarioAtivo();
    PERFORM dbo.ExigeCabeNaColuna('Preço de compra inválido.', 'dbo.TbMovEtq', 'Prc_Cmp', pPrcCmp);
    -- The purchase price is stored in cents: the average cost is taken from the price stored, not the one typed.
    pPrcCmp := round(pPrcCmp, 2);
    IF pQde_Mov IS NULL OR pQde_Mov <= 0 THEN
        RAISE EXCEPTION 'Quantidade inválida na movimentação do produto %.', pCod_Prd;
    END IF;
    IF vTip IS NULL OR vTip NOT IN ('E', 'S', 'T')
       OR (vEnt IS NOT NULL AND vEnt NOT IN ('G', 'S', 'P'))
       OR (vSai IS NOT NULL AND vSai NOT IN ('G', 'S', 'P'))
       OR (vTip = 'E' AND (vEnt IS NULL OR vSai IS NOT NULL))
       OR (vTip = 'S' AND (vSai IS NULL OR vEnt IS NOT NULL))
       OR (vTip = 'T' AND (vEnt IS NULL OR vSai IS NULL OR vEnt = vSai)) THEN
        RAISE EXCEPTION 'Movimentação de estoque inválida: tipo %, origem %, destino %.',
            COALESCE(pTipMov, ''), COALESCE(pTip_LocSai, ''), COALESCE(pTip_LocEnt, '');
    END IF;
    IF NOT EXISTS (SELECT 1 FROM dbo.TbProdutos WHERE Cod_Prd = pCod_Prd) THEN
        RAISE EXCEPTION 'Produto inexistente: %.', pCod_Prd;
    END IF;

    Num_Mov := nextval('dbo.SqNumMovEtq');

    INSERT INTO dbo.TbSaldoEtq (Cod_Prd, Qtd_SldGer, Qtd_SldSec, Qtd_SldPrp, Qtd_DvdSec)
    VALUES (pCod_Prd, 0, 0, 0, 0)
    ON CONFLICT (Cod_Prd) DO NOTHING;
    SELECT COALESCE(E.Qtd_SldGer, 0), COALESCE(E.Qtd_SldSec, 0), COALESCE(E.Qtd_SldPrp, 0)
      INTO vGer, vSec, vPrp
      FROM dbo.TbSaldoEtq E
     WHERE E.Cod_Prd = pCod_Prd
       FOR UPDATE;

    -- Average cost of a priced entry, weighted by what the internal stocks held before it.
    IF vTip = 'E' AND COALESCE(pPrcCmp, 0) > 0 THEN
        SELECT M.Vlr_CstMed INTO vCstAnt
          FROM dbo.TbMovEtq M
         WHERE M.Cod_Prd = pCod_Prd AND M.Vlr_CstMed > 0
         ORDER BY M.Num_Mov DESC
         LIMIT 1;
        vSaldo := greatest(vGer + vSec + vPrp, 0);
        IF vCstAnt IS NULL OR vSaldo = 0 THEN
            vCst := pPrcCmp;
        ELSE
            vCst := (vSaldo * vCstAnt + pQde_Mov * pPrcCmp) / (vSaldo + pQde_Mov);
        END IF;
    END IF;

    -- The side the quantity leaves.
    IF vSai IS NOT NULL THEN
        vSaldo := CASE vSai WHEN 'G' THEN vGer WHEN 'S' THEN vSec ELSE vPrp END - pQde_Mov;
        IF vSaldo < 0 THEN
            RAISE EXCEPTION 'Saldo insuficiente em estoque do produto %.', pCod_Prd;
        END IF;
        CASE vSai
            WHEN 'G' THEN vGer := vSaldo;
            WHEN 'S' THEN vSec := vSaldo;
            ELSE vPrp := vSaldo;
        END CASE;
    ELSIF pNum_BCX IS NOT NULL THEN
        UPDATE dbo.TbSaldoBCX B SET Qtd_Sld = COALESCE(B.Qtd_Sld, 0) - pQde_Mov
         WHERE B.Sgl_Uni = vUni AND B.Num_BCX = pNum_BCX AND B.Cod_Prd = pCod_Prd
        RETURNING B.Qtd_Sld INTO vSaldo;
        IF vSaldo IS NULL OR vSaldo < 0 THEN
            RAISE EXCEPTION 'Saldo insuficiente no caixa % do produto %.', pNum_BCX, pCod_Prd;
        END IF;
    ELSIF pCod_Pro IS NOT NULL THEN
        UPDATE dbo.TbSaldoPro T SET Qtd_Sld = COALESCE(T.Qtd_Sld, 0) - pQde_Mov
         WHERE T.Cod_Pro = pCod_Pro AND T.Cod_Prd = pCod_Prd
        RETURNING T.Qtd_Sld INTO vSaldo;
        IF vSaldo IS NULL OR vSaldo < 0 THEN
            RAISE EXCEPTION 'Saldo insuficiente com o professor % do produto %.', pCod_Pro, pCod_Prd;
        END IF;
    END IF;

    -- The side the quantity reaches.
    IF vEnt IS NOT NULL THEN
        CASE vEnt
            WHEN 'G' THEN vGer := vGer + pQde_Mov;
            WHEN 'S' THEN vSec := vSec + pQde_Mov;
            ELSE vPrp := vPrp + pQde_Mov;
        END CASE;
    ELSIF pNum_BCX IS NOT NULL THEN
        INSERT INTO dbo.TbSaldoBCX AS B (Cod_Prd, Num_BCX, Sgl_Uni, Qtd_Sld)
        VALUES (pCod_Prd, pNum_BCX, vUni, pQde_Mov)
        ON CONFLICT (Sgl_Uni, Num_BCX, Cod_Prd) DO UPDATE SET Qtd_Sld = COALESCE(B.Qtd_Sld, 0) + pQde_Mov;
    ELSIF pCod_Pro IS NOT NULL THEN
        INSERT INTO dbo.TbSaldoPro AS T (Cod_Prd, Cod_Pro, Qtd_Sld)
        VALUES (pCod_Prd, pCod_Pro, pQde_Mov)
        ON CONFLICT (Cod_Pro, Cod_Prd) DO UPDATE SET Qtd_Sld = COALESCE(T.Qtd_Sld, 0) + pQde_Mov;
    END IF;

    UPDATE dbo.TbSaldoEtq E
       SET Qtd_SldGer = vGer, Qtd_SldSec = vSec, Qtd_SldPrp = vPrp,
           Qtd_DvdSec = CASE WHEN vTip <> 'T' THEN E.Qtd_DvdSec
                             WHEN vSai = 'S' AND vEnt = 'P' THEN COALESCE(E.Qtd_DvdSec, 0) + pQde_Mov
                             WHEN vSai = 'P' AND vEnt = 'S' THEN greatest(COALESCE(E.Qtd_DvdSec, 0) - pQde_Mov, 0)
                             ELSE E.Qtd_DvdSec END
     WHERE E.Cod_Prd = pCod_Prd;

    IF vTip = 'T' THEN
        INSERT INTO dbo.TbMovEtq (Num_Mov, Cod_Prd, Cod_TipMov, Tip_Loc, Qde_Mov, Num_BCX, Cod_Pro, Cod_UsuTra,
                                  Cod_UsuRec, Num_NF, Dat_NF, Dat_Mov, Qtd_SldGer, Qtd_SldSec, Sgl_Uni, Dat_Cri)
        VALUES (Num_Mov, pCod_Prd, 'ST', vSai, pQde_Mov, pNum_BCX, pCod_Pro, pCod_UsuTra, pCod_UsuRec, pNum_NF,
                pDat_NF, vAgora, vGer, vSec, pSgl_Uni, vAgora),
               (Num_Mov, pCod_Prd, 'ET', vEnt, pQde_Mov, pNum_BCX, pCod_Pro, pCod_UsuTra, pCod_UsuRec, pNum_NF,
                pDat_NF, vAgora, vGer, vSec, pSgl_Uni, vAgora);
    ELSE
        INSERT INTO dbo.TbMovEtq (Num_Mov, Cod_Prd, Cod_TipMov, Tip_Loc, Qde_Mov, Num_BCX, Cod_Pro, Cod_UsuTra,
                                  Cod_UsuRec, Num_NF, Dat_NF, Dat_Mov, Prc_Cmp, Vlr_CstMed, Qtd_SldGer, Qtd_SldSec,
                                  Sgl_Uni, Dat_Cri)
        VALUES (Num_Mov, pCod_Prd, vTip, COALESCE(vEnt, vSai), pQde_Mov, pNum_BCX, pCod_Pro, pCod_UsuTra,
                pCod_UsuRec, pNum_NF, pDat_NF, vAgora, CASE WHEN vTip = 'E' THEN pPrcCmp END, vCst, vGer, vSec,
                pSgl_Uni, vAgora);
    END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION dbo.SpUpdMovEtq(varchar, varchar, varchar, varchar, integer, integer, integer, integer,
                                         integer, integer, timestamp, numeric, varchar, varchar) FROM PUBLIC, "Usuarios";
