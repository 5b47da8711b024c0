/*
 * Checks the list of scholarship holders of one type, from the queries to the screen and its
 * printed page. The fixture's dates and payments are picked so that each filter leaves a different
 * set of rows. Query results are compared first, with open and closed date ranges; the screen test
 * then types the same kind of limits and reads the counter, the page texts and the headings.
 * Period and course line come from the session, which must be set before the screen is built.
 */
#include "core/kit/CampoData.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/lists/ControleCAB.h"
#include "reports/lists/TFrmCAB.h"
#include "tests/classes/courseline/LirvaneFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

// 2026/1, type 1 "EMPRESA X": ANA (proof of 05/03, 50%, paid 100 at the desk, 80 at the bank, 70 exempt) and BETO
// (proof of 20/03, 100%); type 2 holds CAIO. The course line: ANA in LV1 with a type-1 proof of its period.
class ControleCABTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', '2026-02-01', '2026-06-30')");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (3, 'CAIO', 'M', 'CTR', 'A')");
        sql("INSERT INTO TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam) VALUES ('2026/1', 1, 'EMPRESA X'), "
            "('2026/1', 2, 'ESCOLA Y'), ('9999/9', 1, 'LIRVANE X')");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Num_Fal, "
            "Flg_Fec) VALUES ('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N', 3, 'A'), ('2026/1', 1, 1, 1, 2, 'CTR', 'MP', 'N', 0, 'R'), "
            "('2026/1', 1, 1, 1, 3, 'CTR', 'MP', 'N', 1, NULL)");
        matriculaLV(1, 1);
        sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Dat_FCB, Per_FCB, Nom_EmpEsc) "
            "VALUES ('2026/1', 1, 1, 1, 1, 1, '2026-03-05', 50, 'ACME'), ('2026/1', 1, 1, 1, 2, 1, '2026-03-20', 100, 'ACME'), "
            "('2026/1', 1, 1, 1, 3, 2, '2026-03-05', 30, 'COLEGIO'), ('9999/9', 50, 1, 1, 1, 1, '2026-01-10', 20, 'ACME')");
        // Cod_Bxa tells the payments apart: 1 is the desk, 3 the bank and 2 the exemption. The
        // total paid is therefore 100 + 80 = 180, or 18000 cents, and the 70 is left out.
        sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Cod_Bxa, Vlr_Pgt) VALUES "
            "('2026/1', 1, 1, 1, 1, 1, 1, 1, 100), ('2026/1', 1, 1, 1, 1, 1, 2, 3, 80), ('2026/1', 1, 1, 1, 1, 1, 3, 2, 70)");
        App::instance().session().Num_PerAtu = "2026/1";
        App::instance().session().sNumPerLV = "9999/9";
    }
};

TEST_F(ControleCABTest, TheHoldersOfATypeAndTheirPayments)
{
    db::Connection& c = *adminConnection;
    const QList<listas::LinhaCAB> todos = listas::QryAlunosCAB(c, "2026/1", 1, {}, {});
    ASSERT_EQ(todos.size(), 2);
    EXPECT_EQ(todos.at(0).Tot_Pgt.cents(), 18000);  // desk and bank, not the exemption
    EXPECT_EQ(todos.at(0).Num_Fal, "3");
    EXPECT_EQ(todos.at(1).Flg_Fec, "R");
    // Starting on 06/03 drops ANA's proof of 05/03 and keeps BETO's of 20/03. The end date is
    // inclusive: a range ending on 05/03 still returns ANA. An empty QDate leaves that side open.
    const QList<listas::LinhaCAB> desde = listas::QryAlunosCAB(c, "2026/1", 1, QDate(2026, 3, 6), {});
    ASSERT_EQ(desde.size(), 1);
    EXPECT_EQ(desde.at(0).Nom_Alu, "BETO LIMA");
    EXPECT_EQ(listas::QryAlunosCAB(c, "2026/1", 1, {}, QDate(2026, 3, 5)).size(), 1);
    EXPECT_EQ(listas::QryAlunosCAB(c, "9999/9", 1, {}, {}).at(0).Num_Fal, "-");
    // The totals are split by language. The first entry is the one the page prints as INGLÊS, and
    // it takes the same date limits as the list.
    const std::array<db::Money, 3> totais = listas::QryCABTotIdi(c, "2026/1", 1, {}, {});
    EXPECT_EQ(totais[0].cents(), 18000);
    EXPECT_EQ(totais[1].cents(), 0);
}

TEST_F(ControleCABTest, OpensOnThePeriodsFirstTypeWithItsHolders)
{
    entraComo(criaUsuario("CABTELA", "SENHA12", {"MitCAB"}));
    TFrmCAB f;
    EXPECT_EQ(f.DkcTipBolsa->count(), 2);
    EXPECT_EQ(f.DkcTipBolsa->currentIndex(), 0);
    EXPECT_EQ(f.LbQtdReg->text(), "2");
    EXPECT_TRUE(f.BtnImprimir->isEnabled());
    f.EdtDatIni->setText("06/03/2026");
    EXPECT_EQ(f.LbQtdReg->text(), "1");
    // An impossible date gives one prompt and leaves the list as it was, with the start date of
    // 06/03 still in force.
    f.EdtDatFim->setText("99/99/2026");
    EXPECT_EQ(prompts.texts(), QStringList{u"Data inválida."_qs});
    EXPECT_EQ(f.LbQtdReg->text(), "1");
    // Both limits are cleared before printing because ANA, the only holder with payments, falls
    // before 06/03; with that limit kept, the 180,00 expected on the page would be missing.
    f.EdtDatFim->clear();
    f.EdtDatIni->clear();
    const std::optional<report::PageModel> m = f.ModeloImpressao();
    ASSERT_TRUE(m);
    const QStringList t = m->pages.at(0).texts();
    EXPECT_EQ(testsupport::textosIlegiveis(*m), QStringList());
    EXPECT_TRUE(t.contains(u"INGLÊS: 180,00")) << t.join('#').toStdString();
    EXPECT_TRUE(t.contains(u"Tipo de Bolsa : EMPRESA X"));

    f.RbtLirvane->setChecked(true);  // the course line's types, its first chosen
    EXPECT_EQ(f.DkcTipBolsa->count(), 1);
    ASSERT_EQ(f.GrdAlunos->rowCount(), 1);
    EXPECT_EQ(f.GrdAlunos->horizontalHeaderItem(3)->text(), u"Nível");
}
