/*
 * Drives the teacher-expense screens through their child widgets, found by object name, and
 * compares the texts they show. The regular-course screen calculates and stores its figures, fills
 * the grid and totals, and opens the adjustment dialog for the selected level. The revision screen
 * takes its revenue from those stored figures, so its result depends on whether a calculation ran
 * before. Dialogs are answered by handlers that must be registered before the click that opens
 * them.
 */
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/expenses/TFrmCDP.h"
#include "reports/expenses/TFrmCDPAju.h"
#include "reports/expenses/TFrmCDPReg.h"
#include "reports/expenses/TFrmCDPRev.h"
#include "tests/reports/expenses/DespesasFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// The controls of a program user holding only the menu item, in period 1/2026.
class CDPScreensTest : public DespesasTest {
protected:
    // The data come first, then the login and the session's period, so that each test can build
    // its form with both in place.
    void SetUp() override
    {
        DespesasTest::SetUp();
        entraComo(criaUsuario("CDP", "SENHA12", {"MitCDP"}));
        App::instance().session().Num_PerAtu = "2026/1";
    }
    // The name must belong to a QLabel inside the form, since the result of findChild is used
    // directly.
    static QString texto(QWidget& tela, const char* painel) { return tela.findChild<QLabel*>(painel)->text(); }
    static QTableWidget* grade(QWidget& tela, const char* nome) { return tela.findChild<QTableWidget*>(nome); }
    // One paying revision class: 90 minutes less 10 of interval, times 12 lessons, is 16 hours,
    // which at 30,00 an hour costs 480,00. The course and its level go in before the class that
    // refers to them.
    void revisao()
    {
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(40, 'I', 'REV', 'REVISÃO', 'A', 'V', 40)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
            "(40, 1, 400, 'RV', 'A', 'REV1', 'S')");
        sql("INSERT INTO TbDespProfCurRev (Let, Vlr_Hor) VALUES ('A', 30.00)");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Hor_Ini, Hor_Fim, Num_Itv, "
            "Qtd_AulPvtPer, Let_MedPro, Flg_PgtPro, Num_MaxVag, Num_VagDsp) VALUES "
            "('2026/1', 40, 1, 1, '2', 'CTR', '08:00', '09:30', 10, 12, 'A', 'S', 30, 30)");
    }
};

}  // namespace

TEST_F(CDPScreensTest, CalculateShowsTheLevelsAndTotalsAndAnAdjustmentComesBackOnItsLevel)
{
    TFrmCDPReg tela;
    EXPECT_TRUE(tela.findChild<QRadioButton*>("RbtGer")->isChecked());
    EXPECT_EQ(tela.findChild<QComboBox*>("CbxNumPer")->currentText().trimmed(), "1/2026");
    EXPECT_EQ(tela.findChild<QComboBox*>("CbxNumPerAnt")->currentText().trimmed(), "3/2025");
    EXPECT_FALSE(tela.findChild<QPushButton*>("PanAjuste")->isEnabled());

    tela.findChild<QPushButton*>("BtnCalcula")->click();
    auto* g = grade(tela, "DbgeCDPReg");
    // The columns are level, classes, average, fee, revenue, then cost and percentage for the
    // existing and for the trial teachers. For ADU1, 1.045,00 over 1.800,00 is 58,06 %; a level
    // without revenue shows 0,00 instead of dividing by zero.
    EXPECT_EQ(StatisticsTest::grade(g), "ADU1;2;3,00;300,00;1.800,00;1.045,00;58,06;1.045,00;58,06 | "
                                        "ADU2;1;0,00;0,00;0,00;0,00;0,00;0,00;0,00 | "
                                        "ESP1;1;0,00;250,00;0,00;800,33;0,00;800,33;0,00");
    EXPECT_EQ(texto(tela, "PanReceita"), "1.800,00");
    // 1.045,00 and 800,33 add up to 1.845,33, which is 102,52 % of the 1.800,00 revenue.
    EXPECT_EQ(texto(tela, "PanSalExi"), "1.845,33");
    EXPECT_EQ(texto(tela, "PanDpaExi"), "102,52 %");
    EXPECT_EQ(texto(tela, "PanSalTen"), "1.845,33");
    // The form itself is never shown, so isVisible would be false; isVisibleTo asks whether the
    // bar would appear along with its form.
    EXPECT_TRUE(tela.findChild<QProgressBar*>("PgbProgresso")->isVisibleTo(&tela));

    // ESP1's class goes to teacher 21 (letter A: 500,00 and three years at 1.5 %).
    QString titulo;
    prompts.onDialog([&](QDialog& d) {
        auto* ajuste = qobject_cast<TFrmCDPAju*>(&d);
        if (!ajuste)
            return int(QDialog::Rejected);
        titulo = d.windowTitle();
        EXPECT_EQ(StatisticsTest::grade(grade(d, "wwDbgCDPAju")), "BRUNO;B;1;BRUNO;B");
        // Row 0 gets teacher 21 on trial. Only the last two columns change; the existing teacher
        // stays in the first two.
        ajuste->TrocaTentativa(0, 21);
        EXPECT_EQ(StatisticsTest::grade(grade(d, "wwDbgCDPAju")), "BRUNO;B;1;ANA;A");
        return int(QDialog::Accepted);
    });
    // The adjustment works on the selected level, so the row is chosen before the button is
    // pressed.
    g->selectRow(2);
    tela.findChild<QPushButton*>("PanAjuste")->click();
    EXPECT_EQ(titulo, "CDP(1) - TENTATIVA DE AJUSTE ( ESP1 )");
    EXPECT_EQ(g->currentRow(), 2);
    // 500,00 plus three times 1.5 % is 522,50. The existing cost keeps its 800,33, and the trial
    // total becomes 1.045,00 + 522,50 = 1.567,50.
    EXPECT_EQ(StatisticsTest::linha(g, 2), "ESP1;1;0,00;250,00;0,00;800,33;0,00;522,50;0,00");
    EXPECT_EQ(StatisticsTest::linha(g, 0), "ADU1;2;3,00;300,00;1.800,00;1.045,00;58,06;1.045,00;58,06");
    EXPECT_EQ(texto(tela, "PanSalTen"), "1.567,50");

    // Portuguese has no level; a change of language clears the grid and the totals.
    tela.findChild<QRadioButton*>("RbtPor")->click();
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(texto(tela, "PanDpaExi"), "0,00 %");
    // Calculating a language without levels is not an error: the grid stays empty and no message
    // appears.
    tela.findChild<QPushButton*>("BtnCalcula")->click();
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(CDPScreensTest, AFailedCalculationWritesNothingAndShowsItsMessageWithoutTheBar)
{
    // cdp::Calcula reports a foreign branch by throwing a DbError; the form has to turn it into
    // one message and leave the grid empty.
    App::instance().session().Sgl_Uni = "OUT";
    TFrmCDPReg tela;
    tela.findChild<QPushButton*>("BtnCalcula")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"A filial OUT não é a desta base de dados."});
    EXPECT_FALSE(tela.findChild<QProgressBar*>("PgbProgresso")->isVisibleTo(&tela));
    EXPECT_EQ(tentativas(), "");
    EXPECT_EQ(grade(tela, "DbgeCDPReg")->rowCount(), 0);
}

TEST_F(CDPScreensTest, RevisionExpenseAgainstTheBudget)
{
    revisao();
    TFrmCDPRev tela;
    auto* g = grade(tela, "wwDbgMatCPV");
    // The regular-course control was never calculated: no revenue.
    EXPECT_EQ(StatisticsTest::grade(g), "0,00;0,00;480,00");
    EXPECT_FALSE(tela.findChild<QPushButton*>("BtnConfirma")->isEnabled());

    // The calculation runs outside the open form, and the next click on the button picks up the
    // new revenue: 10 % of 1.800,00 is 180,00.
    cdp::Calcula(*adminConnection, "2026/1", "2025/3", "CTR", cdp::Idiomas::Geral());
    auto* verba = tela.findChild<QLineEdit*>("EdtPerVerba");
    verba->setText("10");
    tela.findChild<QPushButton*>("BtnConfirma")->click();
    EXPECT_EQ(StatisticsTest::grade(g), "1.800,00;180,00;480,00");
    // Text that is not a number counts as 0 %. The button stays enabled for it and is disabled
    // only when the box is empty.
    verba->setText("X");
    tela.findChild<QPushButton*>("BtnConfirma")->click();
    EXPECT_EQ(StatisticsTest::grade(g), "1.800,00;0,00;480,00");
    verba->clear();
    EXPECT_FALSE(tela.findChild<QPushButton*>("BtnConfirma")->isEnabled());

    // 3/2025 has no paying class: no row.
    verba->setText("5");
    auto* periodo = tela.findChild<QComboBox*>("CbxNumPer");
    // The change of period reads the row again by itself, without the button.
    periodo->setCurrentIndex(periodo->findText("3/2025", Qt::MatchContains));
    EXPECT_EQ(g->rowCount(), 0);
}

TEST_F(CDPScreensTest, TheChooserOpensBothControls)
{
    QStringList abertas;
    // Rejecting each dialog returns control to the chooser, so the second button can be pressed,
    // and the names are kept in the order of opening.
    prompts.onDialog([&](QDialog& d) {
        abertas << d.objectName();
        return int(QDialog::Rejected);
    });
    TFrmCDP tela;
    tela.findChild<QPushButton*>("PanCurReg")->click();
    tela.findChild<QPushButton*>("PanCurRev")->click();
    EXPECT_EQ(abertas, QStringList({"FrmCDPReg", "FrmCDPRev"}));
}
