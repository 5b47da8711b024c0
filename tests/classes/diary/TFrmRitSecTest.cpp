#include "classes/diary/TFrmRitSec.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "tests/classes/diary/DiarioFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// ANA missed the three lessons of 2026-03-04; irregularities 10 (ANA) and 11 (BETO, with the director's
// suggestion) of 2026-03-02.
class TFrmRitSecTest : public DiarioTest {
protected:
    void SetUp() override
    {
        DiarioTest::SetUp();
        ASSERT_EQ(lanca(*adminConnection, "2026-03-04", 3, "{1,1,1}", "{1,2,3}"), "3");
        sql("INSERT INTO TbRit (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Irg, Cod_RIT, Dsc_Irg, Dsc_PrvSug) VALUES "
            "('2026/1', 1, 1, 1, 1, '2026-03-02', 10, 'CHEGA ATRASADO', NULL), "
            "('2026/1', 1, 1, 1, 2, '2026-03-02', 11, 'ESTÁ MAL ENQUADRADO', 'Telefonar')");
        entraComo(criaUsuario("RITSEC", "SENHA12", {"MitOpeRITSec"}));
        App::instance().session().Num_PerAtu = "2026/1";
    }

    std::unique_ptr<TFrmRitSec> abre()
    {
        auto w = std::make_unique<TFrmRitSec>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    static QString lista(const TFrmRitSec& w)
    {
        QStringList l;
        for (int r = 0; r < w.DbGridRitSec->rowCount(); ++r)
            l << w.DbGridRitSec->item(r, 1)->text() + ' ' + w.DbGridRitSec->item(r, 2)->text();
        return l.join(" | ");
    }
};

TEST_F(TFrmRitSecTest, OpeningGeneratesNothingAndListsWhatLacksASuggestion)
{
    auto w = abre();
    EXPECT_EQ(um("SELECT count(*) FROM TbRit"), "2");
    EXPECT_EQ(lista(*w), "ANA CHEGA ATRASADO");
    EXPECT_TRUE(w->DbGridRitSec->isColumnHidden(9));  // no providence columns in this mode

    w->EdtNumFalCos->setText("x");
    QTest::mouseClick(w->BtnGerar, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(), QStringList{"Número de faltas consecutivas inválido."});
    w->EdtNumFalCos->setText("3");
    QTest::mouseClick(w->BtnGerar, Qt::LeftButton);
    EXPECT_EQ(lista(*w), "ANA CHEGA ATRASADO | ANA FALTAS CONSECUTIVAS");
    EXPECT_EQ(w->DbGridRitSec->item(1, 6)->text(), "3");

    w->rbSemProvidencia->setChecked(true);
    EXPECT_EQ(lista(*w), QString::fromUtf8("BETO ESTÁ MAL ENQUADRADO"));
    w->rbAluno->setChecked(true);  // no student chosen yet
    EXPECT_EQ(w->DbGridRitSec->rowCount(), 0);
    EXPECT_FALSE(w->BtnAlterar->isEnabled());
    w->EscolheAluno(1, "ANA");
    EXPECT_EQ(w->DbGridRitSec->rowCount(), 2);
    w->rbData->setChecked(true);  // an empty date: 01/01/1900
    EXPECT_EQ(w->DbGridRitSec->rowCount(), 0);
}

TEST_F(TFrmRitSecTest, AProvidenceIsSavedAndItsRowStaysCurrent)
{
    auto w = abre();
    w->rbData->setChecked(true);
    w->wwDatIrg->setText("02/03/2026");
    w->AplicaData();
    ASSERT_EQ(lista(*w), QString::fromUtf8("ANA CHEGA ATRASADO | BETO ESTÁ MAL ENQUADRADO"));
    w->DbGridRitSec->setCurrentCell(1, 1);
    prompts.onDialog([](QDialog& d) {
        auto& cad = dynamic_cast<TFrmCadRitSec&>(d);
        EXPECT_EQ(cad.CbxPrvSug->currentText(), "Telefonar");
        EXPECT_TRUE(cad.CbxPrv->isEnabled());
        cad.CbxPrv->setCurrentIndex(0);
        EXPECT_FALSE(cad.EdtDatPrv->text().isEmpty());
        QTest::mouseClick(cad.BtnOk, Qt::LeftButton);
        return cad.result();
    });
    QTest::mouseClick(w->BtnAlterar, Qt::LeftButton);
    EXPECT_EQ(linhas("SELECT Cod_RIT, Dsc_PrvSug, Dsc_Prv, Dat_Prv::date = current_date FROM TbRit ORDER BY 1"),
              "10 - - - | 11 Telefonar OK true");
    EXPECT_EQ(w->DbGridRitSec->currentRow(), 1);
}
