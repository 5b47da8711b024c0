#include "tests/enrolment/DemoFixture.h"

// The demo branch's cash desk, on a clone of the template with the demo scripts applied.
class DemoCaixaTest : public DemoTest {};

TEST_F(DemoCaixaTest, ACashierABulletinToIncorporateAndChequesOfEveryKind)
{
    aplicaDemo();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(um("SELECT count(*) FROM TbOpeCaixa o WHERE o.Cod_Ope < 100 AND NOT (EXISTS (SELECT 1 FROM TbPlaConta p "
                 "WHERE p.Sgl_Uni = 'CEN' AND p.Num_Cnt = o.Num_CntDeb) AND EXISTS (SELECT 1 FROM TbPlaConta p "
                 "WHERE p.Sgl_Uni = 'CEN' AND p.Num_Cnt = o.Num_CntCre))"),
              "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbUsuarios u JOIN TbPlaConta p ON p.Num_Cnt = u.Num_Cnt AND p.Sgl_Uni = 'CEN' "
                 "WHERE u.Nom_Usu = 'SUPERVISOR'"),
              "1");
    // Yesterday's bulletin waits to be incorporated; the enrolments' August one was carried long ago.
    EXPECT_EQ(um("SELECT string_agg(Num_BCX || Flg_Sta || Flg_Icp, ',' ORDER BY Num_BCX) FROM TbBCX"), "1FN,2FS");
    EXPECT_EQ(um("SELECT bool_and(certo) FROM (SELECT b.Vlr_SldIni + sum(m.Vlr_Cre - m.Vlr_Deb) = b.Vlr_SldTot AS certo "
                 "FROM TbBCX b JOIN TbMovBcx m ON m.Sgl_Uni = b.Sgl_Uni AND m.Num_BCX = b.Num_BCX "
                 "GROUP BY b.Num_BCX, b.Vlr_SldIni, b.Vlr_SldTot) t"),
              "true");
    EXPECT_EQ(um("SELECT string_agg(Flg_Tip || Flg_Sta, ',' ORDER BY Flg_Tip, Flg_Sta) FROM TbCheques"), "DE,NA,ND,PA");
    EXPECT_EQ(um("SELECT string_agg(Nom_Seq || '=' || Num_Seq, ',' ORDER BY Nom_Seq) FROM TbCtrSequencia "
                 "WHERE Nom_Seq IN ('NUM_BCX', 'NUM_CCF')"),
              "NUM_BCX=2,NUM_CCF=2");  // today's CCF of the documents demo
}
