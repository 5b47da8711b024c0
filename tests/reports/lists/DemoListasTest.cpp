#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/lists/TFrmAudTM.h"
#include "reports/lists/TFrmAudTr.h"
#include "reports/lists/TFrmCAA.h"
#include "reports/lists/TFrmCAB.h"
#include "reports/lists/TFrmPIAniver.h"
#include "reports/lists/TFrmRelZIZOV.h"
#include "tests/classes/StaffFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

// The demo branch as a fresh installation builds it today: each list has something to show.
class DemoListasTest : public StaffTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOLIS", "SENHA12", {"MitCAA", "MitCAB", "MitAudTraMat", "MitAudTrTrou",
                                                     "MitAudTrMesmaUni", "MitEmiZizov", "MitEmiLisAniv"}));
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
    for (int m = 0; m < 12; ++m) {
        aniver.CbxSelMeses->setCurrentIndex(m);
        comAniversario += aniver.Linhas().isEmpty() ? 0 : 1;
    }
    EXPECT_GE(comAniversario, 3);
}
