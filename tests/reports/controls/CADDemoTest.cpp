#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/ui/Prompts.h"
#include "reports/controls/TFrmCAD.h"
#include "reports/controls/TFrmMenDev.h"
#include "tests/classes/StaffFixture.h"
#include "tests/support/PaginaLegivel.h"
#include "tests/support/PdfLegivel.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

// The demo branch as a fresh installation builds it today: the current period has debtors, some with the result
// of a collection call, and the open debt has figures.
class CADDemoTest : public StaffTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOCAD", "SENHA12", {"MitCADAluDev"}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        s.Num_PerAtu = um("SELECT dbo.FnPeriodoDemo(0)");
        s.sNumPerLV = "9999/9";
    }
};

TEST_F(CADDemoTest, DebtorsWithContactsAndTheOpenDebt)
{
    ui::ScriptedPrompts prompts;
    std::unique_ptr<TFrmCAD> f(new TFrmCAD);
    ASSERT_GE(f->Linhas().size(), 3);
    int comContato = 0;
    for (const controles::LinhaCAD& l : f->Linhas())
        comContato += l.Rst_Con.isEmpty() ? 0 : 1;
    EXPECT_GE(comContato, 2);
    EXPECT_GE(f->Parcelas().size(), 1);
    QString total;
    prompts.onDialog([&](QDialog& d) {
        auto& r = dynamic_cast<TFrmMenDev&>(d);
        total = r.GrdMenDev->item(r.GrdMenDev->rowCount() - 1, 1)->text();
        return int(QDialog::Accepted);
    });
    f->CalculaValorDevido();
    EXPECT_FALSE(total.isEmpty());
    EXPECT_NE(total, "0,00");
    EXPECT_TRUE(prompts.texts().filter("Valores incompletos").isEmpty());
}

// The debtors' list printed to a PDF reads as it was laid out: every heading whole, no figure run into its neighbour,
// and a contact's result wrapped short of its date.
TEST_F(CADDemoTest, TheListPrintedToPdfReadsWhole)
{
    TFrmCAD f;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("CAD.pdf");
    const report::PageModel m = testsupport::imprimeEmPdf(
        prompts, arquivo, [&] { f.findChild<QPushButton*>("BtnImprimir")->click(); },
        [&] { return f.ModeloImpressao().value_or(report::PageModel{}); });
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
    EXPECT_EQ(testsupport::textosIlegiveisNoPdf(m, arquivo), QStringList());
}
