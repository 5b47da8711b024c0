#include "tests/enrolment/DemoFixture.h"

// The demo branch's stock, on a clone of the template with the demo scripts applied.
class DemoEstoqueTest : public DemoTest {};

TEST_F(DemoEstoqueTest, EveryStockHoldsSomethingAfterTwoMonthsOfMovements)
{
    aplicaDemo();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(um("SELECT Flg_Etq || ' ' || Cod_UsuGer || Cod_UsuSec || Cod_UsuPrp FROM TbParametros"), "D 111");
    EXPECT_EQ(um("SELECT bool_and(s > 0) FROM (SELECT sum(Qtd_SldGer) s FROM TbSaldoEtq UNION ALL "
                 "SELECT sum(Qtd_SldSec) FROM TbSaldoEtq UNION ALL SELECT sum(Qtd_SldPrp) FROM TbSaldoEtq UNION ALL "
                 "SELECT sum(Qtd_Sld) FROM TbSaldoBCX UNION ALL SELECT sum(Qtd_Sld) FROM TbSaldoPro) t"),
              "true");
    EXPECT_EQ(um("SELECT count(DISTINCT date_trunc('month', Dat_Mov)) || ' ' || bool_and(Dat_Mov < current_date) FROM TbMovEtq"),
              "2 true");
    // Each movement's balances are the product's after it: the last ones are the balances held now.
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoEtq E JOIN LATERAL (SELECT M.Qtd_SldGer, M.Qtd_SldSec FROM TbMovEtq M "
                 "WHERE M.Cod_Prd = E.Cod_Prd ORDER BY M.Num_Mov DESC LIMIT 1) M ON true "
                 "WHERE M.Qtd_SldGer <> E.Qtd_SldGer OR M.Qtd_SldSec <> E.Qtd_SldSec"),
              "0");
    EXPECT_EQ(um("SELECT string_agg(Tip_Loc, '' ORDER BY Tip_Loc) FROM TbConfEtq"), "GS");
    EXPECT_EQ(um("SELECT string_agg(Tip_Ope || ':' || Cod_CFO, ' ' ORDER BY Tip_Ope) FROM TbOpeCaixa "
                 "WHERE Tip_Ope IN ('DE', 'TE') AND Cod_CFO IN (SELECT Cod_CFO FROM TbCFO)"),
              "DE:5.202 TE:5.152");
}
