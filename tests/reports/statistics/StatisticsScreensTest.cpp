/*
 * Drives the statistics screens as a logged-on user would and compares what they show and print
 * with figures worked out by hand. The figures reach a screen in two ways: a refresh made through
 * the screen, or rows inserted in its table before the screen is built, which it then shows
 * without a refresh. Grids are compared as one string, cells parted by ";" and rows by " | ",
 * while GeraImpressao gives the report as a page model whose texts, fonts and boxes can be checked
 * without a printer. The session's user, branch and period are shared by the screens, so they are
 * set before a screen is built.
 */
#include "reports/statistics/EstatisticasFaixa.h"
#include "reports/statistics/TFrmERN.h"
#include "core/session/App.h"
#include "platform/report/Report.h"
#include "core/session/SessionState.h"
#include "tests/reports/statistics/PaginasRelatorio.h"
#include "tests/reports/statistics/StatisticsFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTableWidget>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The screens of a program user of the branch in period 1/2026.
class StatisticsScreensTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        entraComo(criaUsuario("EST", "SENHA12", kDireitosEstatisticas));
        // The session holds the period year first, as the tables do; the screens show the same one
        // as "1/2026".
        App::instance().session().Num_PerAtu = "2026/1";
    }
};

}  // namespace

TEST_F(StatisticsScreensTest, ETIPRefreshesAndShowsTheRolledUpRowsByBand)
{
    TFrmETIP tela;
    EXPECT_EQ(tela.findChild<QComboBox*>("CbxNumPer")->currentText().trimmed(), "1/2026");
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdDatAtuEst")->text(), "Não foi atualizada.");
    EXPECT_EQ(tela.Grade()->rowCount(), 0);
    // The grid is tied to the branch of the session, so its acronym is shown but cannot be edited.
    auto* uni = tela.findChild<QLineEdit*>("EdtSglUni");
    EXPECT_EQ(uni->text(), "CTR");
    EXPECT_TRUE(uni->isReadOnly());

    atualizaPelaTela(tela);
    EXPECT_EQ(prompts.texts(), QStringList{"Esta operação pode demorar alguns minutos. Prossegue?"});
    EXPECT_NE(tela.findChild<QLineEdit*>("EdDatAtuEst")->text(), "Não foi atualizada.");
    // Percentages are worked out again on each total, not averaged: ADU1 has 1 of 4 (25,00) and
    // ESP1 0 of 1 (0,00), so the grand total is 1 of 5, 20,00. One level in each of two courses
    // makes seven rows: level, course total and language total twice, then the grand total.
    EXPECT_EQ(grade(tela.Grade()), ";ADU1;4;1;25,00;3;75,00 | TOTAL DO CURSO - ADU;;4;1;25,00;3;75,00 | "
                           "TOTAL - INGLÊS;;4;1;25,00;3;75,00 | ;ESP1;1;0;0,00;1;100,00 | "
                           "TOTAL DO CURSO - ESP;;1;0;0,00;1;100,00 | TOTAL - ESPANHOL;;1;0;0,00;1;100,00 | "
                           "TOTAL GERAL;;5;1;20,00;4;80,00");
    // Row 1 is a course total, whose hint gives the course's full name. Going to the level row
    // afterwards proves that the hint is cleared, not merely left empty.
    tela.Grade()->setCurrentCell(1, 0);
    EXPECT_EQ(tela.findChild<QLabel*>("PanHint")->text(), "Curso - ADULTOS");
    tela.Grade()->setCurrentCell(0, 0);
    EXPECT_EQ(tela.findChild<QLabel*>("PanHint")->text(), "");

    // Spanish has nothing in this band, so its level and both its totals disappear instead of
    // showing zeros.
    tela.findChild<QRadioButton*>("RbtFaixa2")->click();
    EXPECT_EQ(grade(tela.Grade()), ";ADU1;1;1;100,00;0;0,00 | TOTAL DO CURSO - ADU;;1;1;100,00;0;0,00 | "
                           "TOTAL - INGLÊS;;1;1;100,00;0;0,00 | TOTAL GERAL;;1;1;100,00;0;0,00");
    EXPECT_EQ(tela.TextoFaixa(), "ALUNOS COM DESCONTO DE 1% A 30%");
    // The report follows the band selected at the time of the call, here still band 2.
    const report::PageModel relatorio = tela.GeraImpressao();
    // value(0) gives an empty page when there is none, so a report without pages fails the checks
    // below.
    const QStringList textos = relatorio.pages.value(0).texts();
    EXPECT_TRUE(textos.contains("ALUNOS COM DESCONTO DE 1% A 30%"));
    EXPECT_TRUE(textos.contains("TOTAL - INGLÊS"));
    EXPECT_TRUE(textos.contains("TOTAL GERAL"));
    EXPECT_EQ(relatorio.orientation, QPageLayout::Portrait);
    EXPECT_TRUE(estaAcimaDasLinhas(relatorio));
    EXPECT_TRUE(cabemOsTitulos(relatorio));
    EXPECT_EQ(titulos(relatorio), "Do início do período até o dia 10 do 2o mês;M T;No dia 10 do 2o mês\n"
                                  "Matrículas remanescentes; ;Nível;Total máx.\nde matric.;No.;%;No.;%");
    // Only the three total rows are bold, seven cells each; the empty second cell is the level
    // column, and the ADU1 row must not appear.
    EXPECT_EQ(negritos(relatorio), QStringList({"TOTAL DO CURSO - ADU", "", "1", "1", "100,00", "0", "0,00",
                                                "TOTAL - INGLÊS", "", "1", "1", "100,00", "0", "0,00", "TOTAL GERAL",
                                                "", "1", "1", "100,00", "0", "0,00"}));
    EXPECT_EQ(relatorio.pages.last().texts(report::BandKind::Summary), QStringList{"Aluno TROU Não é computado."});
}

TEST_F(StatisticsScreensTest, RolledUpRowsPutEnglishThenSpanishThenOtherLanguagesWhateverTheRanks)
{
    // The new course gets a rank of 0.5 for itself and for its level, yet Portuguese must still
    // come after Spanish.
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
        "(7, 'P', 'POR', 'PORTUGUÊS', 'A', 'R', 0.5)");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
        "(7, 1, 0.5, 'P1', 'A', 'POR1', 'S')");
    // Locks above the maximum leave no enrolment; a maximum of 0 gives 0,00; another branch is never read.
    sql("INSERT INTO TbETIP VALUES ('CTR', '2026/1', 7, 1, '1', 2, 3), ('CTR', '2026/1', 5, 1, '1', 0, 0), "
        "('CTR', '2026/1', 1, 2, '3', 10, 1), ('OUT', '2026/1', 1, 2, '3', 50, 1)");
    TFrmETIP tela;
    // The remaining enrolments of a total come from its own sums, not from adding the rows: 12
    // less 4 gives 8 (66,67), though the rows show 9, 0 and 0. POR1 has 3 locks on a maximum of 2,
    // hence 150,00 and a remainder held at 0.
    EXPECT_EQ(grade(tela.Grade()), ";ADU2;10;1;10,00;9;90,00 | TOTAL DO CURSO - ADU;;10;1;10,00;9;90,00 | "
                           "TOTAL - INGLÊS;;10;1;10,00;9;90,00 | ;ESP1;0;0;0,00;0;0,00 | "
                           "TOTAL DO CURSO - ESP;;0;0;0,00;0;0,00 | TOTAL - ESPANHOL;;0;0;0,00;0;0,00 | "
                           ";POR1;2;3;150,00;0;0,00 | TOTAL DO CURSO - POR;;2;3;150,00;0;0,00 | "
                           "TOTAL - PORTUGUÊS;;2;3;150,00;0;0,00 | TOTAL GERAL;;12;4;33,33;8;66,67");
}

TEST_F(StatisticsScreensTest, EDNShowsTheMonthWindowsAndTheLossOverBothBases)
{
    TFrmEDN tela;
    atualizaPelaTela(tela);
    // The last two cells of the ADU1 row below are the loss against those who paid the last
    // instalment: (5 - 1) / 5 = 80,00 over the maximum and (3 - 1) / 3 = 66,67 over the net. The
    // single lock of month 3 is likewise 20,00 and 33,33.
    EXPECT_EQ(tela.Grade()->rowCount(), 7);
    // ADU1: 5 in all, 3 net on day 10; 3's lock falls in month 3, 5 came in month 2; 1 paid the last instalment.
    EXPECT_EQ(grade(tela.Grade()).section(" | ", 0, 0),
              ";ADU1;5;3;0;0,00;0,00;4;1;20,00;33,33;4;0;0,00;0,00;4;1;80,00;66,67");
    tela.findChild<QRadioButton*>("RbtFaixa2")->click();
    // Band 2: nothing net on day 10, so the net percentages are 0,00 while the others are computed.
    EXPECT_EQ(grade(tela.Grade()).section(" | ", 0, 0), ";ADU1;1;0;0;0,00;0,00;0;0;0,00;0,00;0;0;0,00;0,00;0;0;100,00;0,00");

    // The report: landscape, each month under its heading, the subtotal labels whole and every heading above the
    // first levels.
    const report::PageModel relatorio = tela.GeraImpressao();
    EXPECT_EQ(relatorio.orientation, QPageLayout::Landscape);
    EXPECT_TRUE(estaAcimaDasLinhas(relatorio));
    EXPECT_TRUE(cabemOsTitulos(relatorio));
    EXPECT_EQ(titulos(relatorio), "Em todo o período;No dia 10 do 2o mês;FINAL DO 2o MÊS;FINAL DO 3o MÊS;"
                                  "FINAL DO 4o MÊS;%Perda sobre; ;Nível;Tot.Max.Matr.;Tot.Liq.Matr.;"
                                  "MT;% s/\nMax.;% s/\nLiq.;Total;MT;% s/\nMax.;% s/\nLiq.;Total;"
                                  "MT;% s/\nMax.;% s/\nLiq.;Total;Pagaram a\núltima parcela;Max.;Liq.");
    const report::Item* rotulo = relatorio.pages[0].find("TOTAL DO CURSO - ADU");
    ASSERT_NE(rotulo, nullptr);
    // Stricter than the legibility check below, which lets a left-aligned line run a millimetre
    // past its box.
    EXPECT_GE(rotulo->rect.width(), report::textWidthMm(rotulo->font, rotulo->text));
    EXPECT_TRUE(negritos(relatorio).contains("TOTAL GERAL"));
    EXPECT_EQ(testsupport::textosIlegiveis(relatorio), QStringList());
}

TEST_F(StatisticsScreensTest, ARefusedRefreshKeepsTheFiguresAndTheStampAndShowsTheServersMessage)
{
    TFrmETIP tela;
    atualizaPelaTela(tela);
    const QString antes = grade(tela.Grade());
    const QString carimbo = tela.findChild<QLineEdit*>("EdDatAtuEst")->text();
    // The trigger is created only after a first refresh has succeeded, so there are figures and a
    // stamp to keep. It raises on the first row inserted, which makes the next refresh fail at the
    // server.
    sql("CREATE FUNCTION dbo.FalhaETIP() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN RAISE EXCEPTION 'Falha forçada.'; END $$");
    sql("CREATE TRIGGER TgFalhaETIP BEFORE INSERT ON dbo.TbETIP FOR EACH ROW EXECUTE FUNCTION dbo.FalhaETIP()");
    // Drops the first refresh's confirmation, so that the two prompts counted below are the second
    // one's confirmation and the error.
    prompts.clear();
    atualizaPelaTela(tela);
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_TRUE(prompts.texts().last().contains("Falha forçada.")) << prompts.texts().last().toStdString();
    EXPECT_EQ(grade(tela.Grade()), antes);
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdDatAtuEst")->text(), carimbo);
}

TEST_F(StatisticsScreensTest, EarlierPeriodListsKeepOnlyPeriodsBeforeTheLimit)
{
    QComboBox combo;
    combo.addItems({" 2/2025", " 3/2025", " 1/2026", " 2/2026"});
    // The limit itself is removed too. Periods compare by year first, as " 3/2025" stays although
    // 3 is above 1, and the items' leading blank does not matter.
    estatisticas::RemovePeriodosPosteriores(&combo, "1/2026");
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), " 3/2025");
    EXPECT_EQ(estatisticas::TextoTurno(2), "TARDE");
    EXPECT_EQ(estatisticas::TextoTurno(0), "");
}

// A course's acronym as long as its column allows, a level's too, and counts of five figures: every subtotal label
// prints whole and no figure touches its neighbour, the table printed in a smaller font where the paper asks it.
TEST_F(StatisticsScreensTest, LongAcronymsAndLargeCountsPrintLegibly)
{
    // Both acronyms are twenty characters long.
    sql("UPDATE TbCursos SET Sgl_Cur = 'CURSOLONGODEVINTELET' WHERE Cod_Cur = 1");
    sql("UPDATE TbNiveis SET Sgl_Niv = 'NIVELLONGODEVINTELET' WHERE Cod_Cur = 1 AND Num_Niv = 1");
    sql("INSERT INTO TbETIP VALUES ('CTR', '2026/1', 1, 1, '1', 99999, 88888), ('CTR', '2026/1', 5, 1, '2', 12345, 505)");
    sql("INSERT INTO TbEDN VALUES ('CTR', '2026/1', 1, 1, '1', 99999, 88888, 505, 105, 77777, 99999, 88888, 77777, 66666), "
        "('CTR', '2026/1', 5, 1, '2', 12345, 10000, 505, 105, 1000, 12345, 10000, 9999, 8888)");
    // Each row fills either the first three figures or the last three and leaves the others NULL,
    // so the report is also laid out with levels known in one period only.
    sql("INSERT INTO TbERN VALUES ('CTR', '2025/3', 1, 1, 99999, 88888, 99999, NULL, NULL, NULL), "
        "('CTR', '2026/1', 1, 2, NULL, NULL, NULL, 505, 105, 77777), ('CTR', '2026/1', 5, 1, NULL, NULL, NULL, 12345, 505, 10000)");
    TFrmETIP etip;
    TFrmEDN edn;
    TFrmERN ern;
    // The casts give the list one element type; three different pointer types would not let it be
    // deduced.
    for (const TFrmEstatistica* tela : {static_cast<TFrmEstatistica*>(&etip), static_cast<TFrmEstatistica*>(&edn),
                                        static_cast<TFrmEstatistica*>(&ern)}) {
        const report::PageModel relatorio = tela->GeraImpressao();
        // Stops here on an empty report, as pages[0] below needs a page.
        ASSERT_FALSE(relatorio.isEmpty()) << tela->objectName().toStdString();
        const report::Item* rotulo = relatorio.pages[0].find("TOTAL DO CURSO - CURSOLONGODEVINTELET");
        ASSERT_NE(rotulo, nullptr) << tela->objectName().toStdString();
        EXPECT_TRUE(relatorio.pages[0].find("NIVELLONGODEVINTELET")) << tela->objectName().toStdString();
        EXPECT_EQ(testsupport::textosIlegiveis(relatorio), QStringList()) << tela->objectName().toStdString();
    }
}
