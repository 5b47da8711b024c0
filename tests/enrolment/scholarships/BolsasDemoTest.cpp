// The demo branch's proofs, chain, lock and closed record, on a clone with the demo scripts applied.
#include "enrolment/scholarships/TFrmCPB.h"
#include "platform/db/Query.h"
#include "tests/core/CoreFixture.h"

#include <QTableWidget>

class BolsasDemoTest : public CoreTest {
protected:
    void SetUp() override
    {
        // The demo data is applied before the session opens, and the branch is switched to CEN
        // before the modules are created.
        CoreTest::SetUp();
        aplicaDemo();
        abreSessaoFilial();
        App::instance().session().Sgl_Uni = "CEN";
        App::instance().criaModulos();
    }
    void TearDown() override
    {
        // Modules are released while the base fixture is still up, the reverse of the order in
        // SetUp.
        App::instance().liberaModulos();
        CoreTest::TearDown();
    }
};

TEST_F(BolsasDemoTest, TheDemoHoldsProofsAChainOfThreeALockWithCreditAndAClosedRecord)
{
    const QString periodo = um("SELECT dbo.FnPeriodoDemo(0)");
    TFrmCPB cpb;
    // The student and period are handed over as dynamic properties, set before Prepara is called.
    cpb.setProperty("CodAluno", 452);
    cpb.setProperty("NomAluno", "IGOR MONTEIRO");
    cpb.setProperty("Periodo", periodo);
    ASSERT_TRUE(cpb.Prepara());
    cpb.show();
    // Fatal on purpose, since the lines below dereference items of rows 0 and 2.
    ASSERT_EQ(cpb.wwDbgCPB->rowCount(), 3);
    EXPECT_EQ(cpb.wwDbgCPB->item(0, 0)->text(), "ANA PAULA FERREIRA");
    EXPECT_EQ(cpb.wwDbgCPB->item(2, 0)->text(), "IGOR MONTEIRO");
    // DISTINCT collapses equal discounts, so a single 10 means that the open instalments with a
    // discount value agree; one at 20 would give "10,20". Settled instalments are left out by the
    // Cod_Bxa filter.
    EXPECT_EQ(um("SELECT string_agg(DISTINCT Per_Des::int::text, ',') FROM TbFF WHERE Cod_Alu = 452 AND Cod_Bxa IS NULL"), "10");
    EXPECT_EQ(um("SELECT string_agg(DISTINCT Per_Des::int::text, ',') FROM TbFF WHERE Cod_Alu = 451"), "20");
    EXPECT_EQ(um("SELECT btrim(M.Flg_Mat) || ' ' || S.Flg_DebCre || ' ' || (S.Per_DebCreAcu > 0) FROM TbMatricula M "
                 "JOIN TbSaldoDebCre S ON S.Num_Per = M.Num_Per AND S.Cod_Alu = M.Cod_Alu JOIN TbFTM T ON T.Cod_Alu = M.Cod_Alu "
                 "WHERE M.Cod_Alu = 450"),
              "MT C true");
    EXPECT_EQ(um("SELECT M.Flg_FF || ' ' || (D.Vlr_DebCre > 0) FROM TbMatricula M JOIN TbDebCrePer D ON D.Cod_Alu = M.Cod_Alu "
                 "WHERE M.Cod_Alu = 451"),
              "F true");
}
