/*
 * Checks the statistics screens against the demo data instead of hand-made rows. The fixture loads
 * the demo branch, signs in a user and points the session at that branch and its current period,
 * which has to happen before a screen is constructed. The first test opens twelve screens without
 * refreshing them and expects a stamp and at least one filled cell in each; the second prints one
 * of them to a PDF and looks for unreadable texts.
 */
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/statistics/EstatisticasAlunos.h"
#include "reports/statistics/EstatisticasDiarias.h"
#include "reports/statistics/EstatisticasFaixa.h"
#include "reports/statistics/EstatisticasGerais.h"
#include "reports/statistics/EstatisticasPeriodos.h"
#include "reports/statistics/TFrmEAN.h"
#include "reports/statistics/TFrmEMAMEN.h"
#include "reports/statistics/TFrmERN.h"
#include "tests/classes/StaffFixture.h"
#include "tests/support/PaginaLegivel.h"
#include "tests/support/PdfLegivel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

// The demo branch as a fresh installation builds it: its statistics were refreshed by its scripts.
class DemoStatisticsTest : public StaffTest {
protected:
    void SetUp() override
    {
        // Calls CoreTest directly and so passes over any set-up of StaffTest; the data come from
        // aplicaDemo.
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOEST", "SENHA12", {}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        // The current period is read from the parameters, so the tests follow whatever period the
        // demo data use.
        s.Num_PerAtu = um("SELECT Num_PerAtu FROM TbParametros");
        s.sNumPerLV = "9999/9";
    }
};

TEST_F(DemoStatisticsTest, EveryScreenShowsFiguresAndItsStamp)
{
    EXPECT_EQ(um("SELECT count(DISTINCT sCodEst) FROM TbAtuEst"), "15");
    const auto confere = [](QWidget& tela, QTableWidget* grade) {
        EXPECT_NE(tela.findChild<QLineEdit*>("EdDatAtuEst")->text(), "Não foi atualizada.") << tela.objectName().toStdString();
        EXPECT_GT(grade->rowCount(), 0) << tela.objectName().toStdString();
        bool algum = false;
        // A row count alone proves little, because a grid can hold rows of blank cells. item() is
        // null for a cell that was never set, hence the test before reading its text.
        for (int i = 0; i < grade->rowCount(); ++i)
            for (int j = 0; j < grade->columnCount(); ++j)
                algum = algum || (grade->item(i, j) && !grade->item(i, j)->text().isEmpty());
        EXPECT_TRUE(algum) << tela.objectName().toStdString();
    };
    TFrmETIP etip;
    confere(etip, etip.Grade());
    TFrmEDN edn;
    confere(edn, edn.Grade());
    TFrmERN ern;
    confere(ern, ern.Grade());
    TFrmEAN ean;
    confere(ean, ean.Grade());
    TFrmEMAMEN emamen;
    confere(emamen, emamen.GradeSemTotais());
    TFrmEMAMEG emameg;
    confere(emameg, emameg.findChild<QTableWidget*>("StgEMAMEG"));
    TFrmENNA enna;
    confere(enna, enna.Grade());
    TFrmEMD emd;
    confere(emd, emd.Grade());
    TFrmEPP epp;
    confere(epp, epp.findChild<QTableWidget*>("StgEPP"));
    TFrmEAI eai;
    confere(eai, eai.findChild<QTableWidget*>("DbgEAI"));
    TFrmEMLV emlv;
    confere(emlv, emlv.Grade());
    TFrmECMP ecmp;
    confere(ecmp, ecmp.Grade());
}

// EDN printed to a PDF reads as it was laid out: every heading and label whole, no figure run into its neighbour.
TEST_F(DemoStatisticsTest, EDNPrintedToPdfReadsWhole)
{
    TFrmEDN edn;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("EDN.pdf");
    const report::PageModel m = testsupport::imprimeEmPdf(
        prompts, arquivo, [&] { edn.findChild<QPushButton*>("BtnImprimir")->click(); }, [&] { return edn.GeraImpressao(); });
    ASSERT_FALSE(m.isEmpty());
    // The layout is checked first in the model and then in the written file, which separates a
    // layout problem from one that arises only in the PDF.
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
    EXPECT_EQ(testsupport::textosIlegiveisNoPdf(m, arquivo), QStringList());
}
