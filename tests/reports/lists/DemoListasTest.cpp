/*
 * Opens the list screens one after another on the demo data and checks that each finds rows. The
 * demo is loaded first, then a user with the needed rights signs in, and the session takes its
 * current period from the loaded parameters. Screens read the session as they open, so that order
 * matters. Where the demo's content may vary, the tests ask for a minimum instead of an exact
 * count.
 */
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/lists/TFrmAudTM.h"
#include "reports/lists/TFrmAudTr.h"
#include "reports/lists/TFrmCAA.h"
#include "reports/lists/TFrmCAB.h"
#include "reports/lists/TFrmPIAniver.h"
#include "core/session/ScreenRegistry.h"
#include "reports/lists/TFrmAluEsc.h"
#include "reports/lists/TFrmListasAlunos.h"
#include "reports/lists/TFrmRelZIZOV.h"
#include "tests/classes/StaffFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

// The demo branch as a fresh installation builds it today: each list has something to show.
class DemoListasTest : public StaffTest {
protected:
    void SetUp() override
    {
        // Calls CoreTest directly, so no set-up of StaffTest runs in between and the rows come
        // from the demo.
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOLIS", "SENHA12", {"MitCAA", "MitCAB", "MitAudTraMat", "MitAudTrTrou",
                                                     "MitAudTrMesmaUni", "MitEmiZizov", "MitEmiLisAniv", "MitEmiAluPer",
                                                     "MitEmiAluNovPer", "MitEmiExAlu", "MitAluEsc"}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        s.sNumPerLV = "9999/9";
        s.Num_PerAtu = linhas("SELECT Num_PerAtu FROM TbParametros");
    }
};

TEST_F(DemoListasTest, EachListShowsTheDemosRows)
{
    TFrmCAA caa;
    EXPECT_EQ(caa.wwDbgMatCAA->rowCount(), 2);
    TFrmCAB cab;
    cab.DkcTipBolsa->setCurrentIndex(cab.DkcTipBolsa->findText(linhas(
        "SELECT T.Nom_Cam FROM TbTipBolsa T JOIN TbParametros P ON P.Num_PerAtu = T.Num_Per WHERE T.Cod_TipBol = 1")));
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the signal
    // is sent by hand to make the screen load the chosen type.
    emit cab.DkcTipBolsa->activated(cab.DkcTipBolsa->currentIndex());
    EXPECT_GE(cab.GrdAlunos->rowCount(), 1);
    TFrmAudTM tm;
    EXPECT_GE(tm.GrdFTM->rowCount(), 1);
    TFrmAudTrTrou trou;
    EXPECT_GE(trou.Enviadas().size(), 1);
    TFrmAudTrMesmaUni ftt;
    EXPECT_EQ(ftt.Linhas().size(), 1);
    TFrmConsRelZIZOVPgtSX sx;
    EXPECT_EQ(sx.GrdLista->rowCount(), 1);
    TFrmConsRelZIZOVPgtAlu alu;
    EXPECT_EQ(alu.GrdLista->rowCount(), 1);
    TFrmConsZIZOVBal bal;
    bal.EdtAno->setText(App::instance().session().Num_PerAtu.left(4));
    bal.Le();
    EXPECT_FALSE(bal.EdtDatUltAtz->text().isEmpty());
    TFrmPIAniver aniver;
    int comAniversario = 0;
    // The screen shows one month at a time, so all twelve are visited. What is counted is months
    // with at least one birthday, not people: three birthdays in the same month would count as
    // one.
    for (int m = 0; m < 12; ++m) {
        aniver.CbxSelMeses->setCurrentIndex(m);
        comAniversario += aniver.Linhas().isEmpty() ? 0 : 1;
    }
    EXPECT_GE(comAniversario, 3);
}

TEST_F(DemoListasTest, TheStudentListsAndASchoolHaveStudents)
{
    TFrmPIAluMat matriculados;
    EXPECT_FALSE(matriculados.ModeloImpressao()->pages.isEmpty());
    TFrmPINovAlu novos;
    EXPECT_GE(novos.Alunos().size(), 1);
    // Picks the lowest school code that has a student enrolled in the current period, so the
    // search below is sure to have a row. If there were none, toInt would give 0 and the assertion
    // after it would stop the test.
    const int escola = linhas("SELECT A.iCodEsc FROM TbAlunos A JOIN TbMatricula M ON M.Cod_Alu = A.Cod_Alu "
                              "JOIN TbParametros P ON P.Num_PerAtu = M.Num_Per WHERE A.iCodEsc IS NOT NULL "
                              "ORDER BY A.iCodEsc LIMIT 1").toInt();
    ASSERT_GT(escola, 0);
    // The dialog carries the chosen school in two properties, CodEsc and NomEsc, and the scripted
    // answer accepts it.
    ScreenRegistry::instance().add("TFrmConEsc", OpenMode::Modal, [escola](QWidget* pai) {
        auto* d = new QDialog(pai);
        d->setProperty("CodEsc", escola);
        d->setProperty("NomEsc", "ESCOLA");
        return d;
    });
    prompts.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    TFrmAluEsc porEscola;
    porEscola.PesquisaEscola();
    EXPECT_GE(porEscola.GrdAlunos->rowCount(), 1);
}
