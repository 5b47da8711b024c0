#include "tests/enrolment/DemoFixture.h"

// The demo's complete records: a school history across units and the course line with what was paid in two years,
// and a new student whose responsible gets the parents' letter.
class DemoFichaCompletaTest : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        aplicaDemo();
    }
};

TEST_F(DemoFichaCompletaTest, HistoryPaidAmountsAndALetterCase)
{
    EXPECT_EQ(um("SELECT string_agg(coalesce(Flg_Uni, '-') || coalesce(btrim(Sgl_Uni), btrim(Nom_Fra)) || ':' || Via_HE, ',' "
                 "ORDER BY Num_Per, Cod_Cur, Num_Niv) FROM TbMatricula WHERE Cod_Alu = 401"),
              "FCEN:S,QIDIOMAS ABC:S,FNOR:S,FCEN:N,FCEN:S");
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Cod_Alu = 401 AND Not_MF IS NOT NULL"), "3");
    EXPECT_EQ(um("SELECT count(DISTINCT substr(Num_Per, 1, 4)) FROM TbValorAcuPago WHERE Cod_Alu = 401"), "2");
    // Both current enrolments carry their instalments; only the new student's responsible is not himself and he has no past.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || ':' || n, ',' ORDER BY Cod_Alu) FROM (SELECT Cod_Alu, count(*) AS n FROM TbFF "
                 "WHERE Cod_Alu IN (401, 402) GROUP BY Cod_Alu) x"),
              "401:3,402:5");
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Cod_Alu = 402 AND Num_Per < FnPeriodoDemo(0)"), "0");
    EXPECT_EQ(um("SELECT Flg_Res || Flg_SxoRes FROM TbAlunos WHERE Cod_Alu = 402"), "OF");
}
