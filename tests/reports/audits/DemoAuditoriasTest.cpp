// The demo branch under the audits: every screen of the financial audit, the forecast, the revision-course control,
// the capture and the loss shows data.
#include "core/kit/CampoData.h"
#include "reports/audits/TFrmAudFin.h"
#include "reports/audits/TFrmCCR.h"
#include "reports/audits/TFrmMenRec.h"
#include "reports/audits/TFrmPICapAlu.h"
#include "reports/audits/TFrmPIPdaAluPer.h"
#include "tests/classes/StaffFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

// Runs the audit screens over the demo rows instead of rows written by the test. SetUp loads the
// demo, signs in an ordinary user with the four menu rights and fills the session, which the
// screens read when built. The test then opens them in turn and asks for data being present,
// mostly without fixing amounts, so the demo can grow.
class DemoAuditoriasTest : public StaffTest {
protected:
    void SetUp() override
    {
        // This goes straight to CoreTest, past the direct base StaffTest, so the rows come from
        // aplicaDemo() and not from that fixture's SetUp.
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOAUD", "SENHA12", {"MitAudFin", "MitCCR", "MitCapAlu", "MitPdaAluPer"}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        // The period is read from the demo's own parameters, so the test follows it when the demo
        // moves on.
        s.Num_PerAtu = um("SELECT Num_PerAtu FROM TbParametros");
        s.sNumPerLV = "9999/9";
    }
};

TEST_F(DemoAuditoriasTest, EveryAuditShowsData)
{
    TFrmAudFin audit;
    int listados = 0;
    for (QRadioButton* grupo : {audit.RbtAluDesc, audit.RbtAluSaldoIsePar, audit.RbtAluOutros}) {
        grupo->setChecked(true);
        listados += static_cast<int>(audit.Alunos().size());
    }
    // The three groups are added up: one group with a student is enough, and the others may be
    // empty.
    EXPECT_GT(listados, 0);
    const auto devolucoes = audit.RelatorioDevolucoes();
    ASSERT_TRUE(devolucoes);
    EXPECT_TRUE(devolucoes->pages.first().texts().contains("DESISTÊNCIA ANTES DO INÍCIO"));
    const auto lancamentos = audit.RelatorioLancamentos();
    ASSERT_TRUE(lancamentos);
    EXPECT_GT(lancamentos->pages.first().texts().size(), 12);
    for (const report::PageModel* m : {&*devolucoes, &*lancamentos})
        EXPECT_EQ(testsupport::textosIlegiveis(*m), QStringList()) << m->documentName.toStdString();

    TFrmMenRec previsao(false, App::instance().session().Num_PerAtu);
    prompts.answer(ui::Answer::Yes);
    ASSERT_TRUE(previsao.Calcular());
    EXPECT_NE(previsao.PanTotGerTotal->text(), "0,00");

    TFrmCCR ccr;
    // The one exact count here: a second student sent to revision in the demo would break it.
    EXPECT_EQ(ccr.Alunos().size(), 1);

    TFrmPICapAlu captacao;
    prompts.answer(ui::Answer::Yes);
    EXPECT_TRUE(captacao.Atualizar());

    TFrmPIPdaAluPer perda;
    perda.wwDclDatAtual->setText(QDate::currentDate().toString("dd/MM/yyyy"));
    perda.wwDclDatAnterior->setText(QDate::currentDate().toString("dd/MM/yyyy"));
    prompts.answer(ui::Answer::Yes);
    ASSERT_TRUE(perda.Calcular());
    // The screen leaves a zero count empty, so a filled field means at least one enrolment by
    // today.
    EXPECT_FALSE(perda.EdtTotAluAtu->text().isEmpty());
}
