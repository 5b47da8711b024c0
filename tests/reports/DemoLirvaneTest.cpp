/*
 * Builds the demo data and checks that the student screen, the progress list and the week's report
 * show what it should contain. Student 7 is behind with a failed lesson, student 250 has finished,
 * and both are looked up in the list by level and code.
 */
#include "classes/courseline/ReservasLV.h"
#include "classes/courseline/TFrmCadPerfLV.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/controls/TFrmCLV.h"
#include "tests/classes/StaffFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

// The demo branch as a fresh installation builds it today: the course line has lessons in every state, contacts
// and this week's reservations.
class DemoLirvaneTest : public StaffTest {
protected:
    void SetUp() override
    {
        // Goes straight to CoreTest's SetUp, so nothing StaffTest::SetUp would add stands beside
        // the demo rows.
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOLV", "SENHA12", {"MitOpeCPLV", "MitCLV", "MitResAtvLV"}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        s.sNumPerLV = "9999/9";
    }
};

TEST_F(DemoLirvaneTest, CPLVCLVAndTheWeek)
{
    std::unique_ptr<TFrmCadPerfLV> gabriela(TFrmCadPerfLV::CreateAluno(nullptr, {}, 1, 3, 7));
    EXPECT_EQ(gabriela->Licoes().licoes.size(), 20);
    EXPECT_EQ(gabriela->Licoes().LicaoAtual, 8);
    // Rows count from 0: row 5 is lesson 6, the one the list below asks to rebook.
    EXPECT_EQ(gabriela->GrdLicoes->item(5, 10)->text(), "Reprovado");
    EXPECT_EQ(gabriela->GrdLicoes->item(6, 10)->text(), "Liberado");
    // isVisibleTo asks whether the label would show if its form did, as the test doesn't show the
    // form itself.
    EXPECT_TRUE(gabriela->LblVencido->isVisibleTo(gabriela.get()));
    std::unique_ptr<TFrmCadPerfLV> hugo(TFrmCadPerfLV::CreateAluno(nullptr, {}, 1, 3, 250));
    EXPECT_EQ(hugo->LblSituacao->text(), "Aprovado");
    EXPECT_TRUE(hugo->BtnCertificado->isEnabled());

    std::unique_ptr<TFrmCLV> clv(new TFrmCLV);
    // The general list is needed, as the active one leaves out finished enrolments.
    clv->RbtGeral->click();
    const QList<controles::LinhaCLV>& l = clv->Linhas();
    const int g = controles::LocalizaCLV(l, "E-LV 1", 7), h = controles::LocalizaCLV(l, "E-LV 1", 250);
    ASSERT_GE(g, 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(l.at(g).Andamento, "ATRASADO");
    EXPECT_EQ(l.at(g).Rst_Con, "Prazo vencido: remarcar a lição 6.");
    EXPECT_EQ(l.at(h).Andamento, "CONCLUÍDO");
    EXPECT_GE(controles::LocalizaCLV(l, "E-LV 2", 251), 0);

    const QList<lirvane::LinhaAgendaLV> semana = lirvane::QryImpResHorAtvLV(App::instance().DtbRADEZE(), QDate::currentDate());
    EXPECT_EQ(semana.size(), 4 + 4);  // four bookings on three days, and the four days without
}
