/*
 * Tests the cheque deposit screen in its two modes: ticking cheques to form a batch, and unticking
 * deposited ones to take them back. The screen works on the bulletin loaded into the shared
 * TdmCaixa, so the fixture loads 900 before a screen is built. Ticks only move amounts between the
 * two totals; the tables change on confirming.
 */
#include "cashdesk/GradeCheques.h"
#include "cashdesk/TfrmChqDep.h"
#include "core/data/TdmCaixa.h"
#include "tests/cashdesk/FimDoDiaFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

class TfrmChqDepTest : public FimDoDiaTest {
protected:
    void SetUp() override
    {
        FimDoDiaTest::SetUp();
        abreDia();
        movimento(900, "0", "500");
        cheque(900, "A1", "100", "N", "A");
        cheque(900, "A2", "50", "N", "A");
        cheque(900, "A3", "25.50", "N", "A");
        // Pre-dated, so it must not be offered for deposit.
        cheque(900, "P1", "80", "P", "A", "current_date + 3");
        TdmCaixa::instance().CarregaBcx(900);
    }
    static int linha(TfrmChqDep& t, const QString& numero)
    {
        for (int l = 0; l < t.DbgCheques->rowCount(); ++l)
            if (t.DbgCheques->item(l, 4)->text() == numero)
                return l;
        return -1;
    }
};

// 100,00, 50,00 and 25,50 form one batch of 175,50; taking 50,00 back leaves 125,50.
TEST_F(TfrmChqDepTest, ABatchAndACheckTakenBack)
{
    TfrmChqDep t;
    EXPECT_EQ(t.DbgCheques->rowCount(), 3);
    EXPECT_EQ(linha(t, "P1"), -1);
    EXPECT_EQ(t.edtTotChqDep->text(), "175,50");
    EXPECT_FALSE(t.BtnConfirma->isEnabled());
    // Ticking and unticking A2 must bring both totals back to where they began.
    t.DbgCheques->Alterna(linha(t, "A2"));
    EXPECT_EQ(t.EdtVlrDep->text(), "50,00");
    t.DbgCheques->Alterna(linha(t, "A2"));
    EXPECT_EQ(t.EdtVlrDep->text(), "0,00");
    EXPECT_EQ(t.edtTotChqDep->text(), "175,50");
    for (const char* n : {"A1", "A2", "A3"})
        t.DbgCheques->Alterna(linha(t, n));
    EXPECT_EQ(t.EdtVlrDep->text(), "175,50");
    EXPECT_EQ(t.edtTotChqDep->text(), "0,00");
    t.BtnConfirma->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma cheques selecionados para deposito ?"});
    EXPECT_EQ(um("SELECT Vlr_Dep FROM TbLoteDepChq"), "175.50");
    EXPECT_EQ(t.DbgCheques->rowCount(), 0);

    // Return mode: every deposited cheque ticked; confirming untouched changes nothing.
    t.ChbExibe->setChecked(true);
    EXPECT_EQ(t.DbgCheques->rowCount(), 3);
    EXPECT_TRUE(t.DbgCheques->Marcada(0));
    EXPECT_FALSE(t.GrbDeposito->isEnabled());
    t.BtnConfirmaChqDep->click();
    EXPECT_EQ(um("SELECT Vlr_Dep FROM TbLoteDepChq"), "175.50");
    // Confirming also leaves return mode, so it is switched on again for the real return.
    EXPECT_FALSE(t.ChbExibe->isChecked());
    t.ChbExibe->setChecked(true);
    t.DbgCheques->Alterna(linha(t, "A2"));
    t.BtnConfirmaChqDep->click();
    EXPECT_EQ(um("SELECT Vlr_Dep FROM TbLoteDepChq"), "125.50");
    // The returned cheque goes back to status A but keeps the number of its batch. The coalesce
    // turns a missing number into a plain mismatch instead of a null result.
    EXPECT_EQ(um("SELECT Flg_Sta || coalesce(Num_Lot::text, '-') = 'A' || (SELECT Num_Lot FROM TbLoteDepChq) FROM TbCheques "
                 "WHERE Num_Chq = 'A2'"),
              "true");
    EXPECT_EQ(linha(t, "A2"), 0);
}
