/*
 * Seeds the demo data, signs in a user with the rights of both controls and builds the second-call
 * and new-chance screens straight from the database. The session's branch and period are set
 * before either screen is constructed, so both lists are read for the demo's own period.
 */
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/controls/TFrmCNC.h"
#include "reports/controls/TFrmCSC.h"
#include "tests/classes/StaffFixture.h"

#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

// The demo branch as a fresh installation builds it today: a second-call absence booked and followed up, and a
// new-chance closing with its exam booked.
class CSCDemoTest : public StaffTest {
protected:
    void SetUp() override
    {
        // CoreTest::SetUp is called directly, so what StaffTest::SetUp would add does not run and
        // aplicaDemo() supplies the data.
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOCSC", "SENHA12", {"MitCSC", "MitCNC"}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        s.Num_PerAtu = linhas("SELECT dbo.FnPeriodoDemo(0)");
    }
};

TEST_F(CSCDemoTest, BothControlsShowTheirStudents)
{
    std::unique_ptr<TFrmCSC> csc(new TFrmCSC);
    ASSERT_GE(csc->Linhas().size(), 1);
    // Keeps the last row that has a contact result; -1 means none, and the assertion below stops
    // before at(-1).
    int seguido = -1;
    for (int i = 0; i < csc->Linhas().size(); ++i)
        if (!csc->Linhas().at(i).Rst_Con.isEmpty())
            seguido = i;
    ASSERT_GE(seguido, 0);
    const controles::LinhaCorrecao& l = csc->Linhas().at(seguido);
    EXPECT_TRUE(l.DatPrvCalc.isValid());
    EXPECT_EQ(l.HorPrvCalc, QTime(14, 0));
    EXPECT_GT(l.Num_Sal, 0);
    EXPECT_FALSE(csc->GrdAlunos->item(seguido, TelaCorrecao::ColProfessor)->text().isEmpty());
    EXPECT_FALSE(csc->Salas.isEmpty());

    std::unique_ptr<TFrmCNC> cnc(new TFrmCNC);
    ASSERT_EQ(cnc->Linhas().size(), 1);
    EXPECT_FALSE(cnc->Linhas().at(0).DatPrvGravada);
    EXPECT_TRUE(cnc->Linhas().at(0).DatPrvCalc.isValid());  // the period's new-chance date
    EXPECT_EQ(cnc->GrdAlunos->item(0, TelaCorrecao::ColHorPrv)->text(), "10:00");
}
