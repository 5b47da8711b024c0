/*
 * Opens the re-enrolment and pre-enrolment controls on the demo data and checks that both have
 * something to show. SetUp loads the data, signs in a user holding both rights and fills the
 * session before either form is built.
 */
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/controls/TFrmCGR.h"
#include "reports/controls/TFrmCPV.h"
#include "tests/classes/StaffFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

// The demo branch as a fresh installation builds it today: the re-enrolment campaign of the current period and
// pre-enrolments expired and still valid.
class CGRDemoTest : public StaffTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOCGR", "SENHA12", {"MitCGR", "MitCPV"}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        s.sNumPerLV = "9999/9";
        // The period comes from the database, so no fixed one is written into the test.
        s.Num_PerAtu = um("SELECT dbo.FnPeriodoDemo(0)");
    }
};

TEST_F(CGRDemoTest, TheCampaignAndThePreEnrolments)
{
    std::unique_ptr<TFrmCGR> cgr(new TFrmCGR);
    ASSERT_GE(cgr->Turmas().size(), 2);
    EXPECT_EQ(cgr->Turmas().at(0).SGL_TUR, "TN 1.1");
    int marcados = 0;
    for (int i = 0; i < cgr->GrdTurmas->rowCount(); ++i) {
        // Moving to a class refills Alunos(), so the sum covers the whole campaign, four students
        // in all classes together.
        cgr->GrdTurmas->setCurrentCell(i, 0);
        marcados += static_cast<int>(cgr->Alunos().size());
        for (int a = 0; a < cgr->Alunos().size(); ++a)
            if (cgr->Alunos().at(a).chave.Cod_Alu == 1) {
                cgr->GrdAlunos->setCurrentCell(a, 0);
                // Selecting student 1 must offer exactly one entry in Proximas().
                EXPECT_EQ(cgr->Proximas().size(), 1);
            }
    }
    EXPECT_EQ(marcados, 4);

    std::unique_ptr<TFrmCPV> cpv(new TFrmCPV);
    ASSERT_GE(cpv->Linhas().size(), 1);  // the expired ones of the current period
    // Ticking the box reloads the list, so Linhas() is read again afterwards.
    cpv->ChkAVencer->setChecked(true);
    bool novaVencida = false;
    for (const controles::LinhaCPV& l : cpv->Linhas())
        novaVencida = novaVencida || (l.chave.Cod_Alu == 2101 && l.Rst_Con == u"Não atendeu.");
    EXPECT_TRUE(novaVencida);
    // Moves to the following entry of the period box, where two pre-enrolments are expected.
    cpv->CbxPeriodo->setCurrentIndex(cpv->CbxPeriodo->currentIndex() + 1);
    EXPECT_EQ(cpv->Linhas().size(), 2);
}
