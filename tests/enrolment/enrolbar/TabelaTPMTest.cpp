/*
 * Exercises the monthly-fee table as a dialog by itself, from the price rows in the database to
 * the plan handed back. A test assigns the period and level, and where needed discounts or a base
 * date, before show(), then reads the grid as joined text through linha. Selecting a row and
 * pressing BtnOK fills the public result fields, which count just when Selecionou is true.
 * Discounts combine one after the other, not by addition, and a refused total leaves the last
 * accepted figures standing.
 */
#include "enrolment/enrolbar/TFrmConTPM.h"
#include "tests/enrolment/EnrolmentFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

class TabelaTPMTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR'), (1, 9, 'CTR')");
        // The amounts are divided by the number of payments: 1150 gives 230,00 in five, and 900
        // gives 300,00 in three.
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 1, '2026-01-01', 1150), ('9999/9', 1, 7, 1, '2000-01-01', 900)");
    }

    // One row of the table from column 0, cells joined by "|".
    static QString linha(TFrmConTPM& d, int r)
    {
        auto* t = d.findChild<QTableWidget*>("StgTPM");
        QStringList out;
        // A cell without an item reads as empty text, which keeps the column positions that the
        // section() calls rely on.
        for (int c = 0; c < t->columnCount(); ++c)
            out << (t->item(r, c) ? t->item(r, c)->text() : QString());
        return out.join('|');
    }
    // setText does not emit textEdited as typing does, so the test using this helper calls
    // CalculaDescontos or presses BtnOK itself.
    static void desconto(TFrmConTPM& d, const char* edit, const QString& texto)
    {
        d.findChild<QLineEdit*>(edit)->setText(texto);
    }
};

TEST_F(TabelaTPMTest, RegularTableDiscountsAndChoice)
{
    // Takes the date from the third payment of plan 3, to see how the grid marks a missing one.
    sql("UPDATE TbDatVen SET Dat_Ven = NULL WHERE Pla_Pgto = 3 AND Num_Par = 3");
    TFrmConTPM d;
    d.PeriodoTPM = "1/2026";
    d.SiglaNivel = "ABC1";
    d.show();
    EXPECT_EQ(linha(d, 2), "    1|1150,00|1150,00|Na Matrícula||||");
    // 1150 / 3 rounds to 383,33, and the payment without a date shows "N I *" in its place.
    EXPECT_EQ(linha(d, 4), "    3|383,33|383,33|Na Matrícula|12/03/2026| N I *||");
    EXPECT_EQ(linha(d, 6), "    5|230,00|230,00|Na Matrícula|12/03/2026|11/04/2026|11/05/2026|10/06/2026");
    EXPECT_TRUE(prompts.texts().isEmpty());

    const struct {
        const char* principal;
        const char* adicional;
        bool aceito;
        // The second discount applies to what the first left: 10 and 10 give 100 - 90 x 0.9 = 19,
        // and 60 and 60 give 100 - 40 x 0.4 = 84, which is accepted although the sum is 120. The
        // last case expects the total of the case before it, so the order must stay.
        const char* total;
    } casos[] = {{"10", "10", true, "19,00"}, {"60", "60", true, "84,00"}, {"120", "", false, "84,00"}};
    for (const auto& c : casos) {
        // Cleared per case, so the check after the loop sees the prompts of the refused case
        // alone.
        prompts.clear();
        desconto(d, "EdtDesc", c.principal);
        desconto(d, "EdtDescAdc1", c.adicional);
        EXPECT_EQ(d.CalculaDescontos(), c.aceito) << c.principal;
        EXPECT_EQ(d.findChild<QLineEdit*>("EdtPerDesTot")->text(), QLatin1String(c.total)) << c.principal;
    }
    EXPECT_EQ(prompts.texts(), QStringList{"O total dos descontos não pode ser superior a 100%."});
    // 230.00 less 84 % stays as it was before the refusal.
    EXPECT_EQ(linha(d, 6).section('|', 2, 2), "36,80");
    // The refused 120 was the last entry, and OK must not record a choice on it.
    d.findChild<QTableWidget*>("StgTPM")->selectRow(6);
    d.findChild<QPushButton*>("BtnOK")->click();
    EXPECT_FALSE(d.Selecionou);

    desconto(d, "EdtDesc", "");
    desconto(d, "EdtDescAdc1", "");
    d.findChild<QPushButton*>("BtnOK")->click();
    ASSERT_TRUE(d.Selecionou);
    // Without a discount the text has no suffix; DiscountedChoiceText shows the other form.
    EXPECT_EQ(d.DescTPM, "5 x 230,00");
    EXPECT_EQ(d.PlanoEscolhido, 5);
    EXPECT_EQ(d.EsquemaVencto, "PA");
}

TEST_F(TabelaTPMTest, DiscountedChoiceText)
{
    TFrmConTPM d;
    d.PeriodoTPM = "1/2026";
    d.SiglaNivel = "ABC1";
    // Discounts assigned as fields before show() count like those in the boxes: 230 x 0.9 x 0.9 =
    // 186,30.
    d.Desconto = 10;
    d.DescontoAdc1 = 10;
    d.show();
    d.findChild<QTableWidget*>("StgTPM")->selectRow(6);
    d.findChild<QPushButton*>("BtnOK")->click();
    ASSERT_TRUE(d.Selecionou);
    EXPECT_EQ(d.DescTPM, "5 x 186,30 c/ Desc.");
    // The total comes from floating-point arithmetic, so it is compared with a small tolerance.
    EXPECT_DOUBLE_EQ(d.DescontoTotal, 19.0);
}

TEST_F(TabelaTPMTest, LirvaneDueDatesFromTheServerDate)
{
    {
        TFrmConTPM d;
        d.PeriodoTPM = "9/9999";
        d.SiglaNivel = "LV1";
        // A fixed base date keeps the expected dates independent of the day of the run; from
        // November the two later payments cross the year's end.
        d.DataBase = QDate(2004, 11, 15);
        d.show();
        EXPECT_EQ(linha(d, 4), "    3|300,00|300,00|Na Matrícula|05/12/2004|05/01/2005");
        EXPECT_TRUE(d.findChild<QPushButton*>("BtnAlterarVencto")->isEnabled());
        d.findChild<QTableWidget*>("StgTPM")->selectRow(4);
        d.findChild<QPushButton*>("BtnOK")->click();
        // Three payments give two dates, because the first falls due at enrolment.
        EXPECT_EQ(d.DatasVencto, (QStringList{"05/12/2004", "05/01/2005"}));
        EXPECT_EQ(d.EsquemaVencto, "PA");
    }
    // Day 31 tests short months. From 20/01/2005 the next due date is cut to 28/02, yet the one
    // after is 31/03: the day is taken anew for the month, not carried over from the shortened
    // date.
    sql("UPDATE TbPlanoPgto SET iDiaVntLV = 31 WHERE Num_Per = '9999/9'");
    TFrmConTPM d;
    d.PeriodoTPM = "9/9999";
    d.SiglaNivel = "LV1";
    d.DataBase = QDate(2005, 1, 20);
    d.show();
    EXPECT_EQ(linha(d, 4), "    3|300,00|300,00|Na Matrícula|28/02/2005|31/03/2005");
}

TEST_F(TabelaTPMTest, LevelWithoutPriceShowsNoTable)
{
    sql("DELETE FROM TbPrecos");
    TFrmConTPM d;
    d.PeriodoTPM = "1/2026";
    d.SiglaNivel = "ABC1";
    d.show();
    // isHidden tells that the grid itself was hidden, whatever the state of the dialog around it.
    EXPECT_TRUE(d.findChild<QTableWidget*>("StgTPM")->isHidden());
    // With no price there is no plan to hand back, so OK is closed too.
    EXPECT_FALSE(d.findChild<QPushButton*>("BtnOK")->isEnabled());
    EXPECT_EQ(prompts.texts(), QStringList{"Valor das mensalidades não encontrado para este nível."});
}

// A typed discount the total refuses is emptied, and the table and the total follow the box left.
TEST_F(TabelaTPMTest, ARefusedTypedDiscountLeavesTheTableOfTheOthers)
{
    TFrmConTPM d;
    d.PeriodoTPM = "1/2026";
    d.SiglaNivel = "ABC1";
    d.show();
    // Key presses go through the same signals as a user's typing, which setText would partly
    // bypass.
    QTest::keyClicks(d.findChild<QLineEdit*>("EdtDesc"), "10");
    QTest::keyClicks(d.findChild<QLineEdit*>("EdtDescAdc1"), "150");
    EXPECT_EQ(prompts.texts(), QStringList{"O total dos descontos não pode ser superior a 100%."});
    EXPECT_EQ(d.findChild<QLineEdit*>("EdtDescAdc1")->text(), "");
    EXPECT_EQ(d.findChild<QLineEdit*>("EdtPerDesTot")->text(), "10,00");
    // 230 x 0.9: the 10 left in the first box still counts after the 150 is thrown out.
    EXPECT_EQ(linha(d, 6).section('|', 2, 2), "207,00");
}
