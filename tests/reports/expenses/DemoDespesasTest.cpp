/*
 * Checks that the demo data are rich enough for the expense screens to show figures other than
 * zero. SetUp loads the demo, logs in and points the session at its branch and current period. The
 * single test then opens the screens in turn, calculating the regular courses before it looks at
 * the revision screen, whose revenue comes from the stored calculation.
 */
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/expenses/TFrmCDPReg.h"
#include "reports/expenses/TFrmCDPRev.h"
#include "reports/expenses/TFrmCadFxaRemVar.h"
#include "reports/expenses/TFrmPIMatFxaRem.h"
#include "tests/classes/StaffFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

// The demo branch as a fresh installation builds it, seen by an ordinary user of its current period.
class DemoDespesasTest : public StaffTest {
protected:
    void SetUp() override
    {
        // Calls CoreTest's SetUp directly, skipping the one of StaffTest, so the rows StaffTest
        // would add are not mixed with the demo's.
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOCDP", "SENHA12", {"MitCDP", "MitMatFxaRem"}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        s.Num_PerAtu = um("SELECT Num_PerAtu FROM TbParametros");
    }
    // Compares the displayed text, so it suits only columns formatted with two decimals. Cells
    // without an item are skipped, and an empty grid gives false.
    static bool temValor(QTableWidget* g, int coluna)
    {
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->item(i, coluna) && g->item(i, coluna)->text() != "0,00")
                return true;
        return false;
    }
};

TEST_F(DemoDespesasTest, TheControlsAndTheBandReportShowFigures)
{
    // At least one class must have a trial teacher other than its real one. IS DISTINCT FROM also
    // counts a class where just one of the two is null, which <> would drop.
    EXPECT_EQ(um("SELECT count(*) > 0 FROM TbDespProfCurRegTen X JOIN TbTurmas T USING (Num_Per, Cod_Cur, Num_Niv, Num_Tur) "
                 "WHERE X.Cod_Pro IS DISTINCT FROM T.Cod_Pro"),
              "true");

    TFrmCDPReg cdp1;
    cdp1.findChild<QPushButton*>("BtnCalcula")->click();
    auto* niveis = cdp1.findChild<QTableWidget*>("DbgeCDPReg");
    EXPECT_GT(niveis->rowCount(), 0);
    EXPECT_TRUE(temValor(niveis, 4));  // revenue
    EXPECT_TRUE(temValor(niveis, 5));  // existing teachers
    EXPECT_TRUE(temValor(niveis, 7));  // trial teachers

    TFrmCDPRev cdp2;
    auto* revisao = cdp2.findChild<QTableWidget*>("wwDbgMatCPV");
    ASSERT_EQ(revisao->rowCount(), 1);
    // Revenue and expense must have values; column 1, the budget, is left out because no
    // percentage was typed.
    EXPECT_TRUE(temValor(revisao, 0));
    EXPECT_TRUE(temValor(revisao, 2));

    TFrmCadFxaRemVar bandas;
    EXPECT_EQ(bandas.findChild<QTableWidget*>("DbgFxaRemVar")->rowCount(), 3);

    TFrmPIMatFxaRem relatorio;
    // The answer is queued before the update asks its question. Exactly one text afterwards means
    // that no error message followed the confirmation.
    prompts.answer(ui::Answer::Yes);
    relatorio.BtnAtualizarClick();
    EXPECT_TRUE(prompts.texts().size() == 1) << prompts.texts().join('|').toStdString();
    EXPECT_NE(relatorio.findChild<QLineEdit*>("EdtTotVlr")->text(), "0,00");
    EXPECT_GT(relatorio.findChild<QTableWidget*>("DbgFuncionarios")->rowCount(), 0);
}
