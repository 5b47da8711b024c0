/*
 * Drives the pay-band screens through their widgets, found by object name, and checks the grid
 * texts, the prompts raised and the rows stored. Each test logs in with a chosen set of rights and
 * sets the session's period before it builds a screen, because the screen opens on that period and
 * adapts to those rights. Where bands or enrolments matter, they are seeded before the screen
 * reads them. The last test also builds the printed report from the results that the refresh left
 * on the session's connection.
 */
#include "core/kit/GradeEditavel.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/expenses/TFrmCadFxaRemVar.h"
#include "reports/expenses/TFrmImMatFxaRem.h"
#include "reports/expenses/TFrmPIMatFxaRem.h"
#include "tests/reports/expenses/FaixasFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

class FaixasScreensTest : public FaixasTest {
protected:
    // Has to run before a screen is built, since the period combo takes its opening value from the
    // session: "2026/2" shows there as "2/2026". The period is set after the login, so it lands in
    // the session of the user just entered.
    void entra(const QStringList& direitos, const QString& periodo = "2026/2")
    {
        entraComo(criaUsuario("FXA", "SENHA12", direitos));
        App::instance().session().Num_PerAtu = periodo;
    }
    // sendEvent delivers the key synchronously, so the grid has finished handling it when this
    // returns and the next line can check the outcome.
    static void tecla(QWidget* w, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // Cells are joined with ";" and rows with " | ", a cell without an item reading as empty text.
    // One comparison thus covers row count, order and number format: 1234.5 must show as
    // "1.234,50".
    static QString faixas(QTableWidget* g)
    {
        QStringList out;
        for (int i = 0; i < g->rowCount(); ++i) {
            QStringList c;
            for (int j = 0; j < g->columnCount(); ++j)
                c << (g->item(i, j) ? g->item(i, j)->text() : QString());
            out << c.join(';');
        }
        return out.join(" | ");
    }
    // A new band typed in the grid's new row and posted with Up.
    static void novaFaixa(GradeEditavel* g, const QString& ini, const QString& fim, const QString& valor)
    {
        g->setCurrentCell(g->rowCount() - 1, 1);
        tecla(g, Qt::Key_Down);
        // Counted again because Down on the last row appends one: with two bands stored, the new
        // row is 2. Column 0, the band's number, is left untyped.
        const int l = g->rowCount() - 1;
        g->item(l, 1)->setText(ini);
        g->item(l, 2)->setText(fim);
        g->item(l, 3)->setText(valor);
        // Leaving the row is what posts it. A refused band stays in editing, so the caller has to
        // press Escape before trying another.
        tecla(g, Qt::Key_Up);
    }
};

}  // namespace

TEST_F(FaixasScreensTest, TheRegisterEditsBandsAndTheServerRefusesAnOverlapAfterAReopening)
{
    faixa("2026/2", 'I', 1, 10, "1234.5");
    faixa("2026/2", 'I', 11, 20, "8");
    entra({"MitMatFxaRem", "DbgFxaRemVar"});
    {
        TFrmCadFxaRemVar tela;
        EXPECT_EQ(tela.findChild<QComboBox*>("CbxPeriodo")->currentText().trimmed(), "2/2026");
        EXPECT_TRUE(tela.findChild<QRadioButton*>("RbtIng")->isChecked());
        auto* g = tela.findChild<GradeEditavel*>("DbgFxaRemVar");
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(faixas(g), "1;1;10;1.234,50 | 2;11;20;8,00");
        g->selectRow(1);
    }
    TFrmCadFxaRemVar tela;
    auto* g = tela.findChild<GradeEditavel*>("DbgFxaRemVar");
    // 5 lies inside the stored band 1-10, so the start is refused although this second screen
    // never visited that row.
    novaFaixa(g, "5", "30", "9");
    EXPECT_EQ(prompts.texts(), QStringList{"Início da faixa deve ser maior que fim da última faixa."});
    // Rows 0 and 1 are the stored bands; row 2 still being edited shows that the refused band was
    // kept for correction.
    EXPECT_EQ(g->linhaEditada(), 2);
    tecla(g, Qt::Key_Escape);
    prompts.clear();
    novaFaixa(g, "21", "30", "9,5");
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(faixas(g), "1;1;10;1.234,50 | 2;11;20;8,00 | 3;21;30;9,50");
    // The second band shortened by editing its cell.
    g->item(1, 2)->setText("15");
    // 15 is above the band's own start, 11, and below the next band's, 21, so the shortened band
    // is accepted and 16 to 20 are left in no band.
    tecla(g, Qt::Key_Up);
    EXPECT_EQ(linhas("SELECT nIniFxa, nFimFxa FROM TbFxaRemVar ORDER BY 1"), "1 10 | 11 15 | 21 30");
    // Spanish is another set.
    tela.findChild<QRadioButton*>("RbtEsp")->click();
    EXPECT_EQ(g->rowCount(), 0);
}

TEST_F(FaixasScreensTest, WithoutTheGridsRightTheBandsAreReadOnly)
{
    faixa("2026/2", 'I', 1, 10, "5");
    entra({"MitMatFxaRem"});
    TFrmCadFxaRemVar tela;
    // GradeEditavel is itself a QTableWidget, so this lookup finds either kind of grid and the
    // cast below tells which one the screen built.
    auto* g = tela.findChild<QTableWidget*>("DbgFxaRemVar");
    EXPECT_EQ(qobject_cast<GradeEditavel*>(g), nullptr);
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(faixas(g), "1;1;10;5,00");
}

// In a first term the summer choice starts ticked with the three languages, which together read as
// "T". Without it the languages exclude one another: ticking Spanish drops English, and the code
// becomes "E".
TEST_F(FaixasScreensTest, TheReportScreensLanguagesFollowTheTermAndTheSummerChoice)
{
    entra({"MitMatFxaRem"}, "2026/1");
    TFrmPIMatFxaRem tela;
    auto* ing = tela.findChild<QCheckBox*>("ChbIng");
    auto* esp = tela.findChild<QCheckBox*>("ChbEsp");
    auto* por = tela.findChild<QCheckBox*>("ChbPor");
    auto* per1 = tela.findChild<QCheckBox*>("ChbPer1");
    EXPECT_TRUE(ing->isChecked() && esp->isChecked() && por->isChecked() && per1->isChecked());
    EXPECT_EQ(tela.Selecao().idioma, "T");
    // Earlier periods 2025/1 and 2025/3: the latest one that is not a first term.
    EXPECT_EQ(tela.Selecao().numPerAnt, "2025/3");
    per1->click();
    EXPECT_TRUE(ing->isChecked());
    EXPECT_FALSE(esp->isChecked() || por->isChecked());
    esp->click();
    EXPECT_EQ(tela.Selecao().idioma, "E");
    esp->click();
    tela.BtnAtualizarClick();
    // This message alone means the language is checked before the confirmation about the long
    // operation is asked.
    EXPECT_EQ(prompts.texts(), QStringList{"Selecione um idioma."});

    auto* periodo = tela.findChild<QComboBox*>("CbxPeriodo");
    // Matched by content because the combo's entries can carry padding around the period.
    periodo->setCurrentIndex(periodo->findText("2/2026", Qt::MatchContains));
    EXPECT_EQ(tela.Selecao().idioma, "I");
    EXPECT_EQ(tela.Selecao().numPerAnt, "2026/1");
}

// Ranks follow the payment moment: students 1 and 2 fall in band 1-2 at 1000, students 3 and 4 in
// band 3-10 at 5. Student 2 is a transfer and weighs half, so the net count is 1 + 0.5 + 1 + 1 =
// 3.5 and the value 1000 + 500 + 5 + 5 = 1510.
TEST_F(FaixasScreensTest, RefreshShowsEachEmployeesBandsAndTheReportGroupsThem)
{
    faixa("2026/2", 'I', 1, 2, "1000");
    faixa("2026/2", 'I', 3, 10, "5");
    matricula("2026/2", 1, 1, "'2026-07-01 10:00'", 502);
    matricula("2026/2", 2, 1, "'2026-07-02 10:00'", 501, "TR");
    matricula("2026/2", 3, 1, "'2026-07-03 10:00'", 501);
    matricula("2026/2", 4, 1, "'2026-07-04 10:00'", 502);
    entra({"MitMatFxaRem", "ImpCCA"});
    TFrmPIMatFxaRem tela;
    tela.findChild<QLineEdit*>("wwDclDatBas")->setText("31/12/2026");
    // Given before the click, because the question is asked while the click is still being
    // handled.
    prompts.answer(ui::Answer::Yes);
    tela.findChild<QPushButton*>("BtnAtualizar")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Esta operação pode demorar alguns minutos. Prossegue?"});
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtTotMat")->text(), "4,00");
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtTotLiq")->text(), "3,50");
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtTotVlr")->text(), "1.510,00");
    auto* funcionarios = tela.findChild<QTableWidget*>("DbgFuncionarios");
    EXPECT_EQ(faixas(funcionarios), "JOAO | MARIA");
    EXPECT_EQ(faixas(tela.findChild<QTableWidget*>("DbgFaixas")), "TOTAL;2;1,50;505,00 | 1;1;0,50;500,00 | 2;1;1,00;5,00");
    funcionarios->setCurrentCell(1, 0);
    EXPECT_EQ(faixas(tela.findChild<QTableWidget*>("DbgFaixas")), "TOTAL;2;2,00;1.005,00 | 1;1;1,00;1.000,00 | 2;1;1,00;5,00");
    EXPECT_TRUE(tela.findChild<QPushButton*>("BtnImprimir")->isEnabled());

    // The model comes from the results stored on the connection, not from the grids, so the
    // refresh has to come first. Its lines put the value before the net count, the reverse of the
    // grid.
    const report::PageModel m = TFrmImMatFxaRem(faixas::LeRelatorio(App::instance().DtbRADEZE()),
                                                {"2/2026", "CTR", "INGLÊS", "31/12/2026"});
    ASSERT_EQ(m.pages.size(), 1);
    const report::Page& p = m.pages[0];
    EXPECT_EQ(p.texts(report::BandKind::GroupHeader).filter("JOAO").size(), 1);
    EXPECT_EQ(p.texts(report::BandKind::GroupFooter),
              QStringList({"Total do funcionário : ", "2", "505,00", "1,50", "Total do funcionário : ", "2", "1.005,00",
                           "2,00"}));
    EXPECT_EQ(p.texts(report::BandKind::Summary), QStringList({"TOTAL DA FILIAL:", "4,00", "1.510,00", "3,50"}));
    EXPECT_EQ(p.texts(report::BandKind::Detail).mid(0, 4), QStringList({"1", "1", "500,00", "0,50"}));

    // A user without the print right sees the results but cannot print.
    entraComo(criaUsuario("SEMIMP", "SENHA12", {"MitMatFxaRem"}));
    TFrmPIMatFxaRem outra;
    outra.findChild<QLineEdit*>("wwDclDatBas")->setText("31/12/2026");
    prompts.answer(ui::Answer::Yes);
    outra.BtnAtualizarClick();
    EXPECT_EQ(outra.findChild<QTableWidget*>("DbgFuncionarios")->rowCount(), 2);
    EXPECT_FALSE(outra.findChild<QPushButton*>("BtnImprimir")->isEnabled());
}
