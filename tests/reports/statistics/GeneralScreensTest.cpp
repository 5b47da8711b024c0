/*
 * Drives the general statistics screens on a small branch whose figures can be worked out by hand.
 * Each test builds a screen, usually presses its refresh through atualizaPelaTela, and compares
 * the grid as text, with cells joined by ";" and rows by " | ". Options are then changed to see
 * whether the screen recalculates from stored figures, or empties itself until the next refresh.
 * The later tests turn the same screens into page models and check headings, detail rows, bold
 * texts and rules. The session's period must be set before a screen is constructed.
 */
#include "core/data/Datas.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/statistics/EstatisticasAlunos.h"
#include "reports/statistics/EstatisticasDiarias.h"
#include "reports/statistics/EstatisticasGerais.h"
#include "reports/statistics/EstatisticasPeriodos.h"
#include "reports/statistics/TFrmEAN.h"
#include "reports/statistics/TFrmEMAMEN.h"
#include "reports/statistics/TFrmERN.h"
#include "tests/reports/statistics/PaginasRelatorio.h"
#include "tests/reports/statistics/StatisticsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// The screens on the fixture with marks and history, as a program user of the branch in period 1/2026.
class GeneralScreensTest : public StatisticsHistoryTest {
protected:
    void SetUp() override
    {
        StatisticsHistoryTest::SetUp();
        entraComo(criaUsuario("EST", "SENHA12", kDireitosEstatisticas));
        App::instance().session().Num_PerAtu = "2026/1";
    }

    // The stamp edit is looked up by object name, so renaming it in the screens breaks the tests
    // that read it here. Some screens leave it blank until the first refresh.
    static QString carimbo(TFrmEstatistica& tela) { return tela.findChild<QLineEdit*>("EdDatAtuEst")->text(); }
};

}  // namespace

TEST_F(GeneralScreensTest, EANCountsTheMarksBelowTheChosenMarkOnEveryRow)
{
    TFrmEAN tela;
    EXPECT_TRUE(tela.findChild<QRadioButton*>("RbtNot50")->isChecked());
    atualizaPelaTela(tela);
    QTableWidget* g = tela.Grade();
    // Asserted rather than expected, because the rows read below, up to index 7, would not exist
    // in a shorter grid.
    ASSERT_EQ(g->rowCount(), 8);
    // "50": only the written final's 4,5 is below.
    EXPECT_EQ(linha(g, 0), ";ADU1;2;0;0,00;1;0;0,00;2;0;0,00;1;1;100,00;1;1;100,00;0;0,00");
    // The grand total equals the ADU1 row because the other levels add nothing. After the level,
    // cells run in threes: marks counted, those below the limit, and their share, so 1;1;100,00 is
    // one of one.
    EXPECT_EQ(linha(g, 7), "TOTAL GERAL;;2;0;0,00;1;0;0,00;2;0;0,00;1;1;100,00;1;1;100,00;0;0,00");
    tela.findChild<QRadioButton*>("RbtNot70")->click();
    // Changing the limit needs no new refresh. At 70 the first group goes from 0 of 2 to 2 of 2,
    // while the third still has none below.
    EXPECT_EQ(linha(g, 0), ";ADU1;2;2;100,00;1;0;0,00;2;0;0,00;1;1;100,00;1;1;100,00;0;0,00");
    // "100" takes every band; the 10 of the oral mid-period exam is in none.
    tela.findChild<QRadioButton*>("RbtNot100")->click();
    EXPECT_EQ(linha(g, 0), ";ADU1;2;2;100,00;1;0;0,00;2;2;100,00;1;1;100,00;1;1;100,00;0;0,00");
    EXPECT_EQ(linha(g, 3), "TOTAL - INGLÊS;;2;2;100,00;1;0;0,00;2;2;100,00;1;1;100,00;1;1;100,00;0;0,00");
    // A level without marks shows 0,00 as its share, not a blank, so the division by zero marks
    // has to be caught.
    EXPECT_EQ(linha(g, 4), ";ESP1;0;0;0,00;0;0;0,00;0;0;0,00;0;0;0,00;0;0;0,00;0;0,00");
}

TEST_F(GeneralScreensTest, EMAMEGAveragesPerClassByLanguage)
{
    TFrmEMAMEG tela;
    auto* g = tela.findChild<QTableWidget*>("StgEMAMEG");
    // Before a refresh the four rows, three languages and the total, exist but are blank.
    EXPECT_EQ(grade(g), ";;;; | ;;;; | ;;;; | ;;;;");
    atualizaPelaTela(tela);
    // Averages are the sums divided by the classes: English has 4 / 2 = 2,00. The total row
    // divides its own sums, 5 / 3 = 1,67 and 4,00 / 3 = 1,33; averaging the two language rows
    // would give 1,50 instead of 1,67.
    EXPECT_EQ(grade(g), "2;4;4,00;2,00;2,00 | 1;1;0,00;1,00;0,00 | ;;;; | 3;5;4,00;1,67;1,33");
}

TEST_F(GeneralScreensTest, EPPShowsZeroesUntilRefreshedThenTheAveragesAndItsOwnStamp)
{
    TFrmEPP tela;
    // A child of a window that was not shown is never visible, so without show() the check on the
    // label would pass whatever the screen did.
    tela.show();
    // A statistic of no period: no "Período:" followed by nothing.
    EXPECT_FALSE(tela.findChild<QLabel*>("LblNumPer")->isVisible());
    auto* g = tela.findChild<QTableWidget*>("StgEPP");
    // This grid starts with zeroes where the others start blank, so the empty stamp is what tells
    // that nothing has been calculated.
    EXPECT_EQ(grade(g), "0,00 | 0,00 | 0,00 | 0,00");
    EXPECT_EQ(carimbo(tela), "");
    atualizaPelaTela(tela);
    EXPECT_EQ(grade(g), "0,00 | 0,00 | 1,25 | 2,00");
    EXPECT_FALSE(carimbo(tela).isEmpty());
}

TEST_F(GeneralScreensTest, EMMCountsOnlyWhenRefreshedAndStampsTheMoment)
{
    TFrmEMM tela;
    tela.show();
    auto* novos = tela.findChild<QLabel*>("PanNovos");
    EXPECT_EQ(novos->text(), "");
    // Empty, each total is as tall as an edit of the screen.
    EXPECT_GE(novos->height(), tela.findChild<QLineEdit*>("EdDatAtuEst")->height());
    EXPECT_EQ(carimbo(tela), "");
    atualizaPelaTela(tela);
    // Pre-enrolments, history rows and other branches never count; 8 is new in Spanish.
    EXPECT_EQ(novos->text(), "5");
    // New and old add up to the total: 5 + 3 = 8.
    EXPECT_EQ(tela.findChild<QLabel*>("PanAntigos")->text(), "3");
    EXPECT_EQ(tela.findChild<QLabel*>("PanTotal")->text(), "8");
    EXPECT_FALSE(carimbo(tela).isEmpty());
    EXPECT_EQ(um("SELECT sCodEst || ' ' || Num_Per FROM TbAtuEst"), "EMM 2026/1");
    auto* periodo = tela.findChild<QComboBox*>("CbxNumPer");
    // Choosing another period clears both the totals and the stamp, since the figures on screen
    // belong to the period that was counted.
    periodo->setCurrentIndex(periodo->currentIndex() - 1);
    EXPECT_EQ(novos->text(), "");
    EXPECT_EQ(carimbo(tela), "");
}

TEST_F(GeneralScreensTest, EAIListsTheContactsAndTotalsThemByLevel)
{
    TFrmEAI tela;
    // The contact log is filled on opening, while the totals by level wait for the refresh.
    EXPECT_EQ(tela.findChild<QTableWidget*>("DbgLog")->rowCount(), 4);
    EXPECT_EQ(tela.findChild<QTableWidget*>("DbgEAI")->rowCount(), 0);
    EXPECT_EQ(tela.findChild<QLabel*>("LbTotEAI")->text(), "TOTAL no período:      0");
    atualizaPelaTela(tela);
    // Levels add up to the label's total, 2 + 1 = 3, although the log lists four contacts.
    EXPECT_EQ(grade(tela.findChild<QTableWidget*>("DbgEAI")), "ADU1;2 | ESP1;1");
    EXPECT_EQ(tela.findChild<QLabel*>("LbTotEAI")->text(), "TOTAL no período:      3");
}

TEST_F(GeneralScreensTest, EOROffersTheEarlierPeriodsAndShowsTheOriginAfterTheRefreshOnly)
{
    TFrmEOR tela;
    auto* anterior = tela.findChild<QComboBox*>("CbxNumPerAnt");
    auto* outro = tela.findChild<QComboBox*>("CbxNumPerAntAnt");
    EXPECT_EQ(anterior->currentText().trimmed(), "3/2025");
    EXPECT_EQ(anterior->count(), 2);
    // A first term proposes no other period.
    EXPECT_EQ(outro->currentText(), "------");
    // Two entries: the dashes for no choice and one earlier period, which is chosen by index 1
    // below.
    EXPECT_EQ(outro->count(), 2);
    atualizaPelaTela(tela);
    // Of three re-enrolled students, two come from the previous period (2 / 3 = 66,67) and one
    // from other periods (33,33).
    EXPECT_EQ(grade(tela.Grade()), "3;2;66,67;1;33,33 | ;;;; | ;;;; | 3;2;66,67;1;33,33");
    EXPECT_FALSE(carimbo(tela).isEmpty());
    outro->setCurrentIndex(1);
    // A new choice of period blanks the grid instead of leaving shares that no longer match it.
    // Once refreshed, the added period accounts for the third student as well, hence 3 of 3.
    EXPECT_EQ(grade(tela.Grade()), ";;;; | ;;;; | ;;;; | ;;;;");
    atualizaPelaTela(tela);
    EXPECT_EQ(grade(tela.Grade()), "3;3;100,00;0;0,00 | ;;;; | ;;;; | 3;3;100,00;0;0,00");
}

// In the expected rows, growth is the count as a percentage of the preceding period's: English
// goes 1, 3, 5, giving 3 / 1 = 300,00 and 5 / 3 = 166,67. Loss compares the two counts of one
// period: 5 against 1 gives 4 / 5 = 80,00, and the total's 6 against 1 gives 83,33.
TEST_F(GeneralScreensTest, ECMPPutsThreePeriodsSideBySideWithGrowthAndLoss)
{
    TFrmECMP tela;
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtPeriodo1")->text().trimmed(), "2/2025");
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtPeriodo2")->text().trimmed(), "3/2025");
    atualizaPelaTela(tela);
    // One refresh stamps all three periods it compares, not just the current one.
    EXPECT_EQ(um("SELECT string_agg(DISTINCT Num_Per, ',') FROM TbAtuEst WHERE sCodEst = 'ECMP'"),
              "2025/2,2025/3,2026/1");
    // Spanish has nothing in the previous period: its growth is 0,00.
    EXPECT_EQ(grade(tela.Grade()), "1;1;0,00;;3;300,00;3;0,00;;5;166,67;1;80,00 | "
                                   ";;;;;;;;;1;0,00;0;100,00 | ;;;;;;;;;;;; | "
                                   "1;1;0,00;;3;300,00;3;0,00;;6;200,00;1;83,33");
}

TEST_F(GeneralScreensTest, EMDSplitsTheBandsIntoNewAndOldForTheChosenLanguages)
{
    TFrmEMD tela;
    atualizaPelaTela(tela);
    // The first share is of all students, 4 of 5 = 80,00; the other two are of the band itself, 1
    // new and 3 old out of 4. An empty band has nothing to divide by, so those two stay blank
    // while its share of the total reads 0,00.
    EXPECT_EQ(grade(tela.Grade()), "4;80,00;1;25,00;3;75,00 | 0;0,00;0;;0; | 0;0,00;0;;0; | 1;20,00;1;100,00;0;0,00");
    EXPECT_EQ(tela.findChild<QLabel*>("PanTotGer")->text(), "5");
    EXPECT_EQ(tela.findChild<QLabel*>("PanTotNov")->text(), "2");
    tela.findChild<QCheckBox*>("ChkIdiI")->click();
    // Without English a single student remains, so the last band rises from 20,00 to 100,00. The
    // boxes act on the stored figures without another refresh.
    EXPECT_EQ(grade(tela.Grade()), "0;0,00;0;;0; | 0;0,00;0;;0; | 0;0,00;0;;0; | 1;100,00;1;100,00;0;0,00");
    // No language: only the rows stored without one, of which there are none.
    tela.findChild<QCheckBox*>("ChkIdiE")->click();
    tela.findChild<QCheckBox*>("ChkIdiP")->click();
    // With a total of zero the first share goes blank too, unlike the 0,00 of an empty band above.
    EXPECT_EQ(grade(tela.Grade()), "0;;0;;0; | 0;;0;;0; | 0;;0;;0; | 0;;0;;0;");
    EXPECT_EQ(tela.findChild<QLabel*>("PanTotGer")->text(), "0");
}

TEST_F(GeneralScreensTest, EMISChecksTheBandsThenCountsBySex)
{
    // Fills all five bands from a flat list in which band i takes entries 2i and 2i+1. value()
    // yields an empty string past the end, so a short list also clears the bands left from the
    // case before.
    const auto faixas = [](TFrmEMIS& t, const QStringList& idades) {
        for (int i = 0; i < 5; ++i) {
            t.findChild<QLineEdit*>(QStringLiteral("EdtIdIni%1").arg(i + 1))->setText(idades.value(2 * i));
            t.findChild<QLineEdit*>(QStringLiteral("EdtIdFim%1").arg(i + 1))->setText(idades.value(2 * i + 1));
        }
    };
    TFrmEMIS tela;
    // Bands may not even share an end: 10-20 with 20-30 is refused like 10-20 with 15-25. The
    // start must lie below the end, so 20-20 is invalid, and a half-filled band is an error rather
    // than being skipped.
    for (auto [idades, mensagem] : {std::pair{QStringList{"10", "20", "15", "25"}, "Invasão de faixa não permitida."},
                                    {QStringList{"10", "20", "20", "30"}, "Invasão de faixa não permitida."},
                                    {QStringList{"20", "20"}, "Faixa inválida."},
                                    {QStringList{"25", "20"}, "Faixa inválida."},
                                    {QStringList{"10", ""}, "Faixa inválida."},
                                    {QStringList{"1a", "20"}, "Idade Inicial inválida."},
                                    {QStringList{}, "Digite ao menos uma faixa."}}) {
        faixas(tela, idades);
        // Messages accumulate in prompts, so they are cleared for each case to prove that one call
        // gives exactly one message.
        prompts.clear();
        EXPECT_FALSE(tela.ValidaFaixas()) << idades.join(',').toStdString();
        EXPECT_EQ(prompts.texts(), QStringList{mensagem}) << idades.join(',').toStdString();
    }
    // Adjacent bands such as 10-20 and 21-30 are accepted, and they need not be in ascending
    // order, as 5-9 comes last.
    faixas(tela, {"10", "20", "21", "30", "5", "9"});
    EXPECT_TRUE(tela.ValidaFaixas());

    // Students 1 to 4 were born in 2010 (female), 5 in 2000 (male).
    const int ano = QDate::currentDate().year();
    // The ages are worked out from today's year so that the test does not expire: in 2026 the
    // bands are 16-17 and 26-27. The upper end is one more because equal ends would be refused.
    const QString jovem = QString::number(ano - 2010), adulto = QString::number(ano - 2000);
    faixas(tela, {jovem, QString::number(ano - 2010 + 1), adulto, QString::number(ano - 2000 + 1)});
    prompts.clear();
    atualizaPelaTela(tela);
    // Each sex is measured against its own total: the single man is 1 of 1 = 100,00 in the second
    // band, and the four women are 100,00 in the first. Bands that were not filled in stay blank.
    EXPECT_EQ(grade(tela.Grade()), "4;80,00;0;0,00;4;100,00 | 1;20,00;1;100,00;0;0,00 | ;;;;; | ;;;;; | ;;;;;");
    EXPECT_EQ(tela.findChild<QLabel*>("PanTotMasc")->text(), "1");
    // Without male enrolments the male share column stays empty.
    faixas(tela, {jovem, QString::number(ano - 2010 + 1)});
    atualizaPelaTela(tela);
    // With no man counted at all, the share has no divisor and is blank; above, where one man
    // existed elsewhere, it was 0,00.
    EXPECT_EQ(grade(tela.Grade()), "4;100,00;0;;4;100,00 | ;;;;; | ;;;;; | ;;;;; | ;;;;;");
}

TEST_F(GeneralScreensTest, EMLVCountsTheCourseLineByOption)
{
    // Set before the screen is built, because the course line is counted in its own period and not
    // in the session's current one.
    App::instance().session().sNumPerLV = "9999/9";
    TFrmEMLV tela;
    atualizaPelaTela(tela);
    EXPECT_EQ(grade(tela.Grade()), "1;1,00 | ; | ; | 1;1,00");
    EXPECT_FALSE(carimbo(tela).isEmpty());
    tela.findChild<QRadioButton*>("RdbAno")->click();
    // Switching the option blanks the grid, so figures of one option are not shown under another.
    EXPECT_EQ(grade(tela.Grade()), "; | ; | ; | ;");
    tela.findChild<QRadioButton*>("RdbIntervalo")->click();
    EXPECT_EQ(grade(tela.Grade()), "; | ; | ; | ;");
}

TEST_F(GeneralScreensTest, EDMAAccumulatesFromThePeriodsStartWhateverTheDaysShown)
{
    TFrmEDMA tela;
    atualizaPelaTela(tela);
    // setText does not emit editingFinished, so the signal is sent by hand, once, after the option
    // and all three dates are in place.
    const auto escolhe = [&](const char* botao, const QString& dia, const QString& inicio, const QString& fim) {
        tela.findChild<QRadioButton*>(botao)->click();
        tela.findChild<QLineEdit*>("wwDlcDatMat")->setText(dia);
        tela.findChild<QLineEdit*>("wwDlcDatIni")->setText(inicio);
        tela.findChild<QLineEdit*>("wwDlcDatFim")->setText(fim);
        emit tela.findChild<QLineEdit*>("wwDlcDatFim")->editingFinished();
    };
    escolhe("RbtIntervalo", "", "", "");
    // After the date come pairs for new, old, total and accumulated. The accumulated count runs 1,
    // 2, 3 over the dated rows; the last row has no date, and its accumulated cells are blank.
    EXPECT_EQ(grade(tela.Grade()), "15/01/2026;1;0,00;0;0,00;1;0,00;1;0,00 | 20/01/2026;0;0,00;1;1,00;1;1,00;2;1,00 | "
                                   "20/03/2026;0;0,00;1;1,00;1;1,00;3;2,00 | ;1;1,00;1;1,00;2;2,00;;");
    // The total includes the undated row: 1 + 1 + 1 + 2 = 5.
    EXPECT_EQ(tela.findChild<QLabel*>("PanARETot")->text(), "5 ");
    EXPECT_EQ(tela.findChild<QLabel*>("PanARCAnt")->text(), "3,00 ");
    // A summed column highlights its total; the day and the accumulated columns, and showing again, reset.
    const auto destacado = [&](const char* painel) {
        const QPalette p = tela.findChild<QLabel*>(painel)->palette();
        return p.color(QPalette::Window) == p.color(QPalette::Highlight);
    };
    auto* cabecalho = tela.Grade()->horizontalHeader();
    // Columns 1 to 6 are the summed ones. Clicking column 4 highlights the old students' second
    // total, and clicking column 1 must take that highlight away again.
    emit cabecalho->sectionClicked(4);
    EXPECT_TRUE(destacado("PanARCAnt"));
    EXPECT_FALSE(destacado("PanARENov"));
    emit cabecalho->sectionClicked(1);
    EXPECT_TRUE(destacado("PanARENov"));
    EXPECT_FALSE(destacado("PanARCAnt"));
    emit cabecalho->sectionClicked(7);
    EXPECT_FALSE(destacado("PanARENov"));
    emit cabecalho->sectionClicked(6);
    escolhe("RbtIntervalo", "", "20/03/2026", "");
    EXPECT_FALSE(destacado("PanARCTot"));
    // Although only 20 March is shown, its accumulated figures are still 3 and 2,00, as they were
    // with the whole period listed.
    EXPECT_EQ(grade(tela.Grade()), "20/03/2026;0;0,00;1;1,00;1;1,00;3;2,00");
    escolhe("RbtDatMat", "20/01/2026", "", "");
    EXPECT_EQ(grade(tela.Grade()), "20/01/2026;0;0,00;1;1,00;1;1,00;2;1,00");
    escolhe("RbtDatMat", "", "", "");
    EXPECT_EQ(grade(tela.Grade()), ";1;1,00;1;1,00;2;2,00;;");
    // No language: the rows stored without one, accumulated over every language.
    sql("INSERT INTO TbEDMA VALUES ('CTR', '2026/1', '2026-01-20', NULL, 1, 0, 1, 0)");
    for (const char* idioma : {"ChkIdiI", "ChkIdiE", "ChkIdiP"})
        tela.findChild<QCheckBox*>(idioma)->click();
    escolhe("RbtIntervalo", "", "", "");
    // The added row contributes to the accumulation but does not define it: 2 up to that day plus
    // 1 gives 3, and 1,00 + 1,00 gives 2,00, even with no language ticked.
    EXPECT_EQ(grade(tela.Grade()), "20/01/2026;1;1,00;0;0,00;1;1,00;3;2,00");
}

TEST_F(GeneralScreensTest, ENNAListsTheNewStudentsByLevelOfAdmission)
{
    TFrmENNA tela;
    atualizaPelaTela(tela);
    EXPECT_EQ(grade(tela.Grade()), "ADU1;3;2,80 | ESP1;1;0,00");
    EXPECT_EQ(tela.findChild<QLabel*>("PanARENov")->text(), "4 ");
    tela.findChild<QCheckBox*>("ChkIdiE")->click();
    // Dropping Spanish removes its row and its student at once. The second total stays at 2,80
    // because ESP1 contributed 0,00.
    EXPECT_EQ(grade(tela.Grade()), "ADU1;3;2,80");
    EXPECT_EQ(tela.findChild<QLabel*>("PanARCNov")->text(), "2,80 ");
    // Each total stands under its column, also after the column is widened.
    tela.resize(900, 500);
    tela.show();
    QHeaderView* titulos = tela.Grade()->horizontalHeader();
    // Widening column 1 also pushes column 2 to the right, so both the width of one total and the
    // position of the other have to follow. processEvents lets the pending layout finish before
    // anything is measured.
    titulos->resizeSection(1, titulos->sectionSize(1) + 40);
    QApplication::processEvents();
    for (auto [painel, coluna] : {std::pair{"PanARENov", 1}, {"PanARCNov", 2}}) {
        const QLabel* total = tela.findChild<QLabel*>(painel);
        // A label and a header section have different parents, so both are converted to screen
        // coordinates before they are compared.
        const QPoint inicio = tela.Grade()->viewport()->mapToGlobal(QPoint(titulos->sectionViewportPosition(coluna), 0));
        EXPECT_EQ(total->mapToGlobal(QPoint(0, 0)).x(), inicio.x()) << painel;
        EXPECT_EQ(total->width(), titulos->sectionSize(coluna)) << painel;
    }
}

TEST_F(GeneralScreensTest, ERNShowsThePreviousLevelsResultsAndTheReEnrolments)
{
    // A first term looks back to the third of the year before, a second term to that one and the
    // first of its own year, and a third term to the second. A term 4 or an unfilled mask gives
    // none.
    for (auto [escolhido, anteriores] : {std::pair{"1/2005", "3/2004"}, {"2/2005", "3/2004, 1/2005"},
                                         {"3/2005", "2/2005"}, {"4/2005", ""}, {" /    ", ""}})
        EXPECT_EQ(TFrmERN::PeriodosAnterioresERN(escolhido), anteriores) << escolhido;
    TFrmERN tela;
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtPerAnt")->text(), "3/2025");
    atualizaPelaTela(tela);
    QTableWidget* g = tela.Grade();
    ASSERT_EQ(g->rowCount(), 8);
    // The first level has no level before it; its failed of 2025/3 who repeat it are its base.
    EXPECT_EQ(linha(g, 0), ";ADU1;0;0;0;1;0,00;0;0,00;1;100,00");
    // Three took all the exams, 2 passed and 1 failed. One re-enrolled: 1 / 3 = 33,33 of them all,
    // 1 / 2 = 50,00 of those who passed and 0 of those who failed.
    EXPECT_EQ(linha(g, 1), ";ADU2;3;2;1;1;33,33;1;50,00;0;0,00");
    // The subtotal recalculates its shares from the sums: 2 re-enrolments over 3 make 66,67.
    EXPECT_EQ(linha(g, 2), "TOTAL DO CURSO - ADU;;3;2;1;2;66,67;1;50,00;1;100,00");

    // Excluding ADU2 (and the course line's level, listed though never shown) takes it out of every row.
    prompts.onDialog([](QDialog& d) {
        auto* incluidos = d.findChild<QListWidget*>("LbxNivInc");
        EXPECT_EQ(incluidos->count(), 4);
        // Entries 1 and 3 are saved as levels 1-2 and 30-1. Only one grid row disappears, from 8
        // to 7, since the second of them had none.
        incluidos->item(1)->setSelected(true);
        incluidos->item(3)->setSelected(true);
        d.findChild<QPushButton*>("BtnDelNiv")->click();
        EXPECT_EQ(d.findChild<QListWidget*>("LbxNivExc")->count(), 2);
        EXPECT_FALSE(d.findChild<QPushButton*>("BtnDelNiv")->isEnabled());
        return int(QDialog::Accepted);
    });
    tela.findChild<QPushButton*>("PanNivExc")->click();
    EXPECT_EQ(um("SELECT string_agg(Cod_Cur || '-' || Num_Niv, ',' ORDER BY Cod_Cur) FROM TbNivDelERN"), "1-2,30-1");
    ASSERT_EQ(g->rowCount(), 7);
    // With ADU2 gone nobody is left in the base, so the share of the one remaining re-enrolment
    // reads 0,00.
    EXPECT_EQ(linha(g, 1), "TOTAL DO CURSO - ADU;;0;0;0;1;0,00;0;0,00;1;100,00");

    // Dragging the excluded level back: a drop that names no list, or its own list, or comes with nothing
    // selected, moves nothing.
    prompts.onDialog([](QDialog& d) {
        auto* incluidos = d.findChild<QListWidget*>("LbxNivInc");
        auto* excluidos = d.findChild<QListWidget*>("LbxNivExc");
        // Imitates a drag with the two events a view receives, the enter and then the drop, sent
        // to the viewport because item views take drag events there. The data name the list the
        // drag started from. The result is true only if both events were accepted.
        const auto solta = [](QListWidget* em, const QByteArray& origem) {
            QMimeData dados;
            dados.setData("application/x-radeze-niveis-ern", origem);
            QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(em->viewport(), &entra);
            QDropEvent e(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(em->viewport(), &e);
            return entra.isAccepted() && e.isAccepted();
        };
        EXPECT_FALSE(solta(incluidos, "LbxNivExc"));
        // The selection made here has to outlast the two refused drops, because the accepted one
        // moves whatever is still selected.
        excluidos->item(0)->setSelected(true);
        EXPECT_FALSE(solta(excluidos, "LbxNivExc"));
        EXPECT_FALSE(solta(incluidos, "outra"));
        EXPECT_EQ(excluidos->count(), 2);
        EXPECT_TRUE(solta(incluidos, "LbxNivExc"));
        EXPECT_EQ(excluidos->count(), 1);
        return int(QDialog::Accepted);
    });
    tela.findChild<QPushButton*>("PanNivExc")->click();
    EXPECT_EQ(g->rowCount(), 8);
    // The level that was moved back is ADU2, as the grid has 8 rows again; the course line's level
    // remains excluded.
    EXPECT_EQ(um("SELECT count(*) FROM TbNivDelERN"), "1");
}

TEST_F(GeneralScreensTest, EMAMENListsTheClassesPlainOrWithShiftLevelAndCourseSubtotals)
{
    TFrmEMAMEN tela;
    atualizaPelaTela(tela);
    // The day texts come from DiasAulaParaTexto, so the test does not depend on how days are
    // worded.
    const QString d24 = DiasAulaParaTexto("24"), d35 = DiasAulaParaTexto("35"), d7 = DiasAulaParaTexto("7");
    // The window is never shown, so isVisible() would be false for both grids. isVisibleTo asks
    // whether the grid would appear if its window did.
    EXPECT_TRUE(tela.GradeSemTotais()->isVisibleTo(&tela));
    // Class ESP1.1's teacher 7 is not registered: an empty name.
    EXPECT_EQ(grade(tela.GradeSemTotais()),
              QStringLiteral("ADU1.1;%1;08:00;09:30;;3;3,00 | ADU2.1;%2;19:00;20:30;;1;1,00 | "
                             "ESP1.1;%3;14:00;15:30;;1;0,00 | TOTAL GERAL;;;;;5;4,00")
                  .arg(d24, d35, d7));
    tela.findChild<QRadioButton*>("RbtExibirTot1")->click();
    // The two versions are separate grids, and the option swaps which one is visible without a new
    // refresh.
    EXPECT_FALSE(tela.GradeSemTotais()->isVisibleTo(&tela));
    EXPECT_EQ(grade(tela.GradeComTotais()),
              QStringLiteral(";MANHÃ;ADU1;%1;1;08:00;09:30;;3;3,00;; | TOT.MANHÃ ADU1;;;;;;;;3;3,00;3,00;3,00 | "
                             "TOTAL ADU1;;;;;;;;3;3,00;3,00;3,00 | ;NOITE;ADU2;%2;1;19:00;20:30;;1;1,00;; | "
                             "TOT.NOITE ADU2;;;;;;;;1;1,00;1,00;1,00 | TOTAL ADU2;;;;;;;;1;1,00;1,00;1,00 | "
                             "TOTAL ADU;;;;;;;;4;4,00;2,00;2,00 | ;TARDE;ESP1;%3;1;14:00;15:30;;1;0,00;; | "
                             "TOT.TARDE ESP1;;;;;;;;1;0,00;1,00;0,00 | TOTAL ESP1;;;;;;;;1;0,00;1,00;0,00 | "
                             "TOTAL ESP;;;;;;;;1;0,00;1,00;0,00 | TOTAL GERAL;;;;;;;;5;4,00;1,67;1,33")
                  .arg(d24, d35, d7));
}

namespace {

// The detail rows of a report, cells joined by ";", and every text of its page headers.
QString detalhes(const report::PageModel& m)
{
    QStringList linhas;
    for (const report::Page& p : m.pages) {
        // Items with the same top edge form one printed row, and the map's ordering puts rows from
        // top to bottom. The map is new for each page because the same heights occur again on the
        // next one.
        QMap<double, QStringList> porLinha;
        for (const report::Item& i : p.items)
            if (i.band == report::BandKind::Detail && i.kind == report::ItemKind::Text)
                porLinha[i.rect.top()] << i.text;
        for (const QStringList& l : porLinha)
            linhas << l.join(';');
    }
    return linhas.join(" | ");
}

QStringList cabecalho(const report::PageModel& m)
{
    // value(0) gives an empty page when the model has none, so a failed print shows up as a
    // missing heading instead of an invalid access.
    return m.pages.value(0).texts(report::BandKind::PageHeader);
}

}  // namespace

TEST_F(GeneralScreensTest, ReportsCarryTheGridsRowsUnderTheCommonHeader)
{
    TFrmEOR eor;
    atualizaPelaTela(eor);
    eor.findChild<QComboBox*>("CbxNumPerAntAnt")->setCurrentIndex(1);
    // The second refresh is needed because choosing the other period has just emptied the grid
    // that the report copies.
    atualizaPelaTela(eor);
    report::PageModel m = eor.GeraImpressao();
    EXPECT_EQ(m.paper, QPageSize::A4);
    EXPECT_TRUE(cabecalho(m).contains("EOR - ESTATÍSTICA DE ORIGEM DE REMATRÍCULA"));
    EXPECT_TRUE(cabecalho(m).contains("PERÍODO: 1/2026"));
    EXPECT_TRUE(cabecalho(m).contains("PERÍODO ANTERIOR: 3/2025, 2/2025")) << cabecalho(m).join('|').toStdString();
    EXPECT_EQ(detalhes(m), "INGLÊS;3;3;100,00;0;0,00 | ESPANHOL;;;;; | PORTUGUÊS;;;;; | TOTAL;3;3;100,00;0;0,00");
    EXPECT_TRUE(estaAcimaDasLinhas(m));
    EXPECT_TRUE(cabemOsTitulos(m));
    EXPECT_TRUE(titulos(m).contains("TOTAL DE ALUNOS\nREMATRICULADOS"));
    EXPECT_TRUE(titulos(m).contains("PERÍODO ANTERIOR") && titulos(m).contains("OUTROS PERÍODOS"));
    EXPECT_TRUE(negritos(m).contains("TOTAL"));

    TFrmERN ern;
    atualizaPelaTela(ern);
    m = ern.GeraImpressao();
    EXPECT_EQ(m.orientation, QPageLayout::Landscape);
    EXPECT_TRUE(cabecalho(m).contains("PERÍODO ANTERIOR: 3/2025"));
    // There is one separator fewer than there are rows, hence the + 1: the report has to carry
    // each grid row, subtotals included.
    EXPECT_EQ(detalhes(m).count(" | ") + 1, ern.Grade()->rowCount());
    EXPECT_TRUE(detalhes(m).contains("TOTAL DO CURSO - ADU;;3;2;1;2;66,67;1;50,00;1;100,00"));
    EXPECT_TRUE(estaAcimaDasLinhas(m));
    EXPECT_TRUE(cabemOsTitulos(m));
    EXPECT_EQ(titulos(m), "NÍVEL ANTERIOR (PERÍODO ANTERIOR);REMATRÍCULAS PARA ESTE NÍVEL;Oriundo dos Aprovados;"
                          "Oriundo dos Reprovados; ;Nível;Total que fez\ntodas provas;Aprovados;Reprovados;Total;"
                          "% sobre total que\nfez todas provas;No.;% s/ Aprov.;No.;% s/ Reprov.");
    // The grouped headings stand over their columns, the inner ones under the outer.
    const report::Page& pagina = m.pages[0];
    // These pointers refer to items inside m, so they must not be used after m is assigned the
    // next report.
    const report::Item* rmt = pagina.find("REMATRÍCULAS PARA ESTE NÍVEL");
    const report::Item* apr = pagina.find("Oriundo dos Aprovados");
    const report::Item* total = pagina.find("Total");
    ASSERT_TRUE(rmt && apr && total);
    EXPECT_LE(rmt->rect.left(), total->rect.left());
    EXPECT_LE(rmt->rect.bottom(), apr->rect.top());
    // A subtotal's label is whole, in bold, wider than the level column would allow.
    EXPECT_TRUE(negritos(m).contains("TOTAL DO CURSO - ADU"));
    EXPECT_TRUE(negritos(m).contains("TOTAL GERAL"));

    TFrmENNA enna;
    atualizaPelaTela(enna);
    enna.findChild<QCheckBox*>("ChkIdiP")->click();
    m = enna.GeraImpressao();
    EXPECT_TRUE(cabecalho(m).contains("IDIOMA(S): INGLÊS - ESPANHOL"));
    // Shares refer to the languages chosen: 3 of 4 students is 75,00, and 2,80 of 2,80 is 100,00.
    // The total row leaves both share cells blank.
    EXPECT_EQ(detalhes(m), "ADU1;3;75,00;2,80;100,00 | ESP1;1;25,00;0,00;0,00 | TOTAL;4;;2,80;");
    EXPECT_EQ(m.paper, QPageSize::A4);
    EXPECT_TRUE(estaAcimaDasLinhas(m));
    EXPECT_TRUE(cabemOsTitulos(m));
    EXPECT_EQ(titulos(m), "Nº de alunos novos (incluindo MT);ARE;ARC;Nível (Cursos regulares);Nº;% sobre total;Nº;"
                          "% sobre total");
    // A rule above each course's first level and above the total.
    EXPECT_EQ(regras(m), 3);
}

TEST_F(GeneralScreensTest, EMAMENPrintsTheVersionOnScreen)
{
    TFrmEMAMEN tela;
    atualizaPelaTela(tela);
    report::PageModel m = tela.GeraImpressao();
    EXPECT_EQ(m.orientation, QPageLayout::Portrait);
    EXPECT_TRUE(cabecalho(m).contains("Versão resumida."));
    EXPECT_TRUE(estaAcimaDasLinhas(m));
    EXPECT_TRUE(cabemOsTitulos(m));
    EXPECT_EQ(titulos(m), "Turma;Dias de aula;Início;Fim;Professor;Total ARE;Total ARC");
    EXPECT_TRUE(detalhes(m).endsWith("TOTAL GERAL;;;;;5;4,00"));
    // The bold texts include the blank cells of the total row, so the whole row is bold and no
    // class row is.
    EXPECT_EQ(negritos(m), QStringList({"TOTAL GERAL", "", "", "", "", "5", "4,00"}));

    tela.findChild<QRadioButton*>("RbtExibirTot1")->click();
    m = tela.GeraImpressao();
    EXPECT_EQ(m.orientation, QPageLayout::Landscape);
    EXPECT_FALSE(cabecalho(m).contains("Versão resumida."));
    EXPECT_TRUE(estaAcimaDasLinhas(m));
    EXPECT_TRUE(cabemOsTitulos(m));
    EXPECT_EQ(titulos(m), "Horário;Nº Alunos;Média; ;Turno;Nível;Dias de\nAula;Turma;Início;Fim;Professor;ARE;ARC;ARE;ARC");
    EXPECT_TRUE(detalhes(m).contains("TOTAL ADU;;;;;;;;4;4,00;2,00;2,00"));
    EXPECT_TRUE(negritos(m).contains("TOT.MANHÃ ADU1"));
    // ADU1 prints in plain type as a level cell, while the subtotal labels containing it are bold.
    EXPECT_FALSE(negritos(m).contains("ADU1"));
}

TEST_F(GeneralScreensTest, ALevelMoveThatFailsWritesNothingAndReloadsBothLists)
{
    // The trigger refuses only course 5, so one of the two selected levels could be saved by
    // itself. That makes a partial write visible: the count must be 0, not 1.
    sql("CREATE FUNCTION dbo.FalhaNivDel() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN IF NEW.Cod_Cur = 5 THEN RAISE EXCEPTION 'Nível recusado.'; END IF; RETURN NEW; END $$");
    sql("CREATE TRIGGER TgFalhaNivDel BEFORE INSERT ON dbo.TbNivDelERN FOR EACH ROW EXECUTE FUNCTION dbo.FalhaNivDel()");
    TFrmNivExcERN dialogo;
    auto* incluidos = dialogo.findChild<QListWidget*>("LbxNivInc");
    incluidos->item(0)->setSelected(true);
    incluidos->item(2)->setSelected(true);
    dialogo.ExcluiSelecionados();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().contains("Nível recusado.")) << prompts.texts().first().toStdString();
    EXPECT_EQ(um("SELECT count(*) FROM TbNivDelERN"), "0");
    // Reloading brings back all four levels and drops the selection, so the lists show what the
    // database holds after the rollback.
    EXPECT_EQ(incluidos->count(), 4);
    EXPECT_TRUE(incluidos->selectedItems().isEmpty());
    EXPECT_EQ(dialogo.findChild<QListWidget*>("LbxNivExc")->count(), 0);
}
