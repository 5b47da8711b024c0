#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/statistics/EstatisticasGerais.h"
#include "reports/statistics/EstatisticasPeriodos.h"
#include "reports/statistics/TFrmEAN.h"
#include "tests/reports/statistics/StatisticsFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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
        entraComo(criaUsuario("EST", "SENHA12", {}));
        App::instance().session().Num_PerAtu = "2026/1";
    }

    static QString carimbo(TFrmEstatistica& tela) { return tela.findChild<QLineEdit*>("EdDatAtuEst")->text(); }
};

}  // namespace

TEST_F(GeneralScreensTest, EANCountsTheMarksBelowTheChosenMarkOnEveryRow)
{
    TFrmEAN tela;
    EXPECT_TRUE(tela.findChild<QRadioButton*>("RbtNot50")->isChecked());
    atualizaPelaTela(tela);
    QTableWidget* g = tela.Grade();
    ASSERT_EQ(g->rowCount(), 8);
    // "50": only the written final's 4,5 is below.
    EXPECT_EQ(linha(g, 0), ";ADU1;2;0;0,00;1;0;0,00;2;0;0,00;1;1;100,00;1;1;100,00;0;0,00");
    EXPECT_EQ(linha(g, 7), "TOTAL GERAL;;2;0;0,00;1;0;0,00;2;0;0,00;1;1;100,00;1;1;100,00;0;0,00");
    tela.findChild<QRadioButton*>("RbtNot70")->click();
    EXPECT_EQ(linha(g, 0), ";ADU1;2;2;100,00;1;0;0,00;2;0;0,00;1;1;100,00;1;1;100,00;0;0,00");
    // "100" takes every band; the 10 of the oral mid-period exam is in none.
    tela.findChild<QRadioButton*>("RbtNot100")->click();
    EXPECT_EQ(linha(g, 0), ";ADU1;2;2;100,00;1;0;0,00;2;2;100,00;1;1;100,00;1;1;100,00;0;0,00");
    EXPECT_EQ(linha(g, 3), "TOTAL - INGLÊS;;2;2;100,00;1;0;0,00;2;2;100,00;1;1;100,00;1;1;100,00;0;0,00");
    EXPECT_EQ(linha(g, 4), ";ESP1;0;0;0,00;0;0;0,00;0;0;0,00;0;0;0,00;0;0;0,00;0;0,00");
}

TEST_F(GeneralScreensTest, EMAMEGAveragesPerClassByLanguage)
{
    TFrmEMAMEG tela;
    auto* g = tela.findChild<QTableWidget*>("StgEMAMEG");
    EXPECT_EQ(grade(g), ";;;; | ;;;; | ;;;; | ;;;;");
    atualizaPelaTela(tela);
    EXPECT_EQ(grade(g), "2;4;4,00;2,00;2,00 | 1;1;0,00;1,00;0,00 | ;;;; | 3;5;4,00;1,67;1,33");
}

TEST_F(GeneralScreensTest, EPPShowsZeroesUntilRefreshedThenTheAveragesAndItsOwnStamp)
{
    TFrmEPP tela;
    auto* g = tela.findChild<QTableWidget*>("StgEPP");
    EXPECT_EQ(grade(g), "0,00 | 0,00 | 0,00 | 0,00");
    EXPECT_EQ(carimbo(tela), "");
    atualizaPelaTela(tela);
    EXPECT_EQ(grade(g), "0,00 | 0,00 | 1,25 | 2,00");
    EXPECT_FALSE(carimbo(tela).isEmpty());
}

TEST_F(GeneralScreensTest, EMMCountsOnlyWhenRefreshedAndStampsTheMoment)
{
    TFrmEMM tela;
    auto* novos = tela.findChild<QLabel*>("PanNovos");
    EXPECT_EQ(novos->text(), "");
    EXPECT_EQ(carimbo(tela), "");
    atualizaPelaTela(tela);
    // Pre-enrolments, history rows and other branches never count; 8 is new in Spanish.
    EXPECT_EQ(novos->text(), "5");
    EXPECT_EQ(tela.findChild<QLabel*>("PanAntigos")->text(), "3");
    EXPECT_EQ(tela.findChild<QLabel*>("PanTotal")->text(), "8");
    EXPECT_FALSE(carimbo(tela).isEmpty());
    EXPECT_EQ(um("SELECT sCodEst || ' ' || Num_Per FROM TbAtuEst"), "EMM 2026/1");
    auto* periodo = tela.findChild<QComboBox*>("CbxNumPer");
    periodo->setCurrentIndex(periodo->currentIndex() - 1);
    EXPECT_EQ(novos->text(), "");
    EXPECT_EQ(carimbo(tela), "");
}

TEST_F(GeneralScreensTest, EAIListsTheContactsAndTotalsThemByLevel)
{
    TFrmEAI tela;
    EXPECT_EQ(tela.findChild<QTableWidget*>("DbgLog")->rowCount(), 4);
    EXPECT_EQ(tela.findChild<QTableWidget*>("DbgEAI")->rowCount(), 0);
    EXPECT_EQ(tela.findChild<QLabel*>("LbTotEAI")->text(), "TOTAL no período:      0");
    atualizaPelaTela(tela);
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
    EXPECT_EQ(outro->count(), 2);
    atualizaPelaTela(tela);
    EXPECT_EQ(grade(tela.Grade()), "3;2;66,67;1;33,33 | ;;;; | ;;;; | 3;2;66,67;1;33,33");
    EXPECT_FALSE(carimbo(tela).isEmpty());
    outro->setCurrentIndex(1);
    EXPECT_EQ(grade(tela.Grade()), ";;;; | ;;;; | ;;;; | ;;;;");
    atualizaPelaTela(tela);
    EXPECT_EQ(grade(tela.Grade()), "3;3;100,00;0;0,00 | ;;;; | ;;;; | 3;3;100,00;0;0,00");
}

TEST_F(GeneralScreensTest, ECMPPutsThreePeriodsSideBySideWithGrowthAndLoss)
{
    TFrmECMP tela;
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtPeriodo1")->text().trimmed(), "2/2025");
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtPeriodo2")->text().trimmed(), "3/2025");
    atualizaPelaTela(tela);
    EXPECT_EQ(um("SELECT string_agg(DISTINCT Num_Per, ',') FROM TbAtuEst WHERE sCodEst = 'ECMP'"),
              "2025/2,2025/3,2026/1");
    // Spanish has nothing in the previous period: its growth is 0,00.
    EXPECT_EQ(grade(tela.Grade()), "1;1;0,00;;3;300,00;3;0,00;;5;166,67;1;80,00 | "
                                   ";;;;;;;;;1;0,00;0;100,00 | ;;;;;;;;;;;; | "
                                   "1;1;0,00;;3;300,00;3;0,00;;6;200,00;1;83,33");
}
