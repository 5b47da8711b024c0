/*
 * Tests the dialog that opens a cash bulletin or incorporates the balances of closed ones into it.
 * Built with -1 it opens a new bulletin, choosing or creating the day's CCF; built with a number
 * it works on that bulletin. Either way NovoBcx holds the outcome after confirming. The answers to
 * its questions are queued before the click, because the questions are asked while the click is
 * being handled, and the tests then compare the tables with what was answered.
 */
#include "cashdesk/TfrmACX.h"
#include "tests/cashdesk/CaixaFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

class TfrmACXTest : public CaixaTest {
protected:
    // Confirms a new bulletin, answering the questions in order; the bulletin opened or -1.
    int confirmaNovo(std::initializer_list<ui::Answer> respostas)
    {
        TfrmACX acx(nullptr, -1);
        acx.show();
        for (ui::Answer r : respostas)
            prompts.answer(r);
        acx.BtnConfirma->click();
        return acx.NovoBcx;
    }
    // Finds a bulletin's row by the number in column 0, or gives -1 when it is not offered. It
    // sees just the rows the model has loaded so far, so a long grid must be fetched to its end
    // first.
    int linhaDe(TfrmACX& acx, int numBcx)
    {
        auto* m = acx.wwDbGrdIncorpora->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toInt() == numBcx)
                return r;
        return -1;
    }
};

// The first confirmation creates today's CCF along with the bulletin; the second finds that CCF
// open and reuses it.
TEST_F(TfrmACXTest, NewBulletinInANewOrInTodaysOpenCash)
{
    const int primeiro = confirmaNovo({ui::Answer::Yes});
    ASSERT_NE(primeiro, -1);
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma abertura de \nnovo BCX com saldo zero?"});
    EXPECT_EQ(um("SELECT count(*) || ' ' || bool_and(Dat_CCF = current_date AND Flg_Sta = 'A') FROM TbCCF"), "1 true");
    EXPECT_EQ(um(QStringLiteral("SELECT (B.Num_CCF = C.Num_CCF) || ' ' || B.Flg_Sta || B.Flg_Icp || ' ' || B.Vlr_SldIni "
                                "FROM TbBCX B, TbCCF C WHERE B.Num_BCX = %1").arg(primeiro)),
              "true AN 0.00");

    // A second cashier on the same day joins today's cash.
    entraComo(criaCaixa("caixa2", "cx2"));
    const int segundo = confirmaNovo({ui::Answer::Yes});
    EXPECT_NE(segundo, -1);
    EXPECT_EQ(um("SELECT count(*) FROM TbCCF"), "1");
    // One distinct CCF and two distinct users: both bulletins share the cash but belong to
    // different cashiers.
    EXPECT_EQ(um("SELECT count(DISTINCT Num_CCF) || ' ' || count(DISTINCT Cod_Usu) FROM TbBCX"), "1 2");
}

TEST_F(TfrmACXTest, TodaysCashClosedOffersTheDayAfterTheLatest)
{
    ccf(900, "current_date", "F");
    // Yes to opening the bulletin, then No to the next day's date. The refusal must leave no CCF
    // and no bulletin behind.
    EXPECT_EQ(confirmaNovo({ui::Answer::Yes, ui::Answer::No}), -1);
    // The dates come from the database, whose current_date also dates the CCF in the fixture.
    const QString amanha = um("SELECT to_char(current_date + 1, 'DD/MM/YYYY')");
    const QString hoje = um("SELECT to_char(current_date, 'DD/MM/YYYY')");
    EXPECT_EQ(prompts.texts().value(1), QStringLiteral("ATENÇÃO: O CCF do dia %1 já foi fechado. Deseja abrir este BCX no "
                                                        "CCF com data de %2 ?").arg(hoje, amanha));
    EXPECT_EQ(um("SELECT count(*) FROM TbCCF"), "1");
    EXPECT_EQ(um("SELECT count(*) FROM TbBCX"), "0");

    const int novo = confirmaNovo({ui::Answer::Yes, ui::Answer::Yes});
    // Both differences are one day: the bulletin takes the date of its CCF, not today's.
    EXPECT_EQ(um(QStringLiteral("SELECT C.Dat_CCF::date - current_date || ' ' || B.Dat_BCX::date - current_date FROM TbBCX B "
                                "JOIN TbCCF C ON C.Num_CCF = B.Num_CCF WHERE B.Num_BCX = %1").arg(novo)),
              "1 1");
}

// The three open CCFs are all from earlier days, so a new bulletin would need a fourth. With the
// group flag at "F" the refusal becomes a warning that the user may accept.
TEST_F(TfrmACXTest, ThreeOpenCashesRefusedInTheOwnGroupWarnedInAFranchise)
{
    ccf(900, "current_date - 1", "A");
    ccf(901, "current_date - 2", "A");
    ccf(902, "current_date - 3", "A");
    EXPECT_EQ(confirmaNovo({ui::Answer::Yes}), -1);
    EXPECT_EQ(prompts.texts().last(), "Não é possível ter mais de 3(três) CCFs abertos.");
    // Two counts joined as text, not added: 3 CCFs and 0 bulletins.
    EXPECT_EQ(um("SELECT count(*) FROM TbCCF") + um("SELECT count(*) FROM TbBCX"), "30");

    prompts.clear();
    sql("UPDATE TbParametros SET Flg_GruFran = 'F'");
    // The flag is changed in the table and in the running session, so that the two agree.
    App::instance().session().Flg_GruFran = "F";
    // Cancel at the warning writes nothing; Ok, further down, opens the fourth CCF with today's
    // date.
    EXPECT_EQ(confirmaNovo({ui::Answer::Yes, ui::Answer::Cancel}), -1);
    EXPECT_EQ(prompts.texts().last(), "Atenção: já existem 3 CCFs abertos simultâneamente.\nO CCF deve ser fechado ao final "
                                      "de cada dia, após sua conferência.");
    EXPECT_EQ(um("SELECT count(*) FROM TbCCF"), "3");
    EXPECT_NE(confirmaNovo({ui::Answer::Yes, ui::Answer::Ok}), -1);
    EXPECT_EQ(um("SELECT count(*) FROM TbCCF WHERE Dat_CCF = current_date"), "1");
}

TEST_F(TfrmACXTest, IncorporationMarksClosedBulletinsAndAddsTheirBalances)
{
    ccf(900, "current_date", "A");
    // 900 holds 120.50, of which 20.00 is in returned cheques; 901 holds 79.50 with none. 904 is
    // closed too but never marked, so it must stay untouched to the end.
    bcx(900, 900, "F", "N", "120.50", "1", "20.00");
    bcx(901, 900, "F", "N", "79.50", "1");
    bcx(904, 900, "F", "N", "1020.60", "1");
    bcx(902, 900, "A", "N", "0", "1");
    bcx(903, 900, "A", "N");
    TfrmACX acx(nullptr, 903);
    acx.show();
    // isVisible is true only once the window is shown, hence the show() above.
    EXPECT_TRUE(acx.findChild<QWidget*>("PanBcx")->isVisible());
    EXPECT_EQ(acx.EdtBCX->text(), "903");
    EXPECT_FALSE(acx.BtnConfirma->isEnabled());
    // The bulletin receiving the balances is not offered for incorporation into itself.
    EXPECT_EQ(linhaDe(acx, 903), -1);

    acx.MarcaLinha(linhaDe(acx, 902));
    EXPECT_EQ(prompts.texts(), QStringList{"Este saldo nao pode ser incorporado,\n pois o BCX está aberto"});
    EXPECT_FALSE(acx.BtnConfirma->isEnabled());
    acx.MarcaLinha(linhaDe(acx, 901));
    EXPECT_TRUE(acx.BtnConfirma->isEnabled());
    // Marking the same row again unmarks it. Confirming is possible only while some row is marked.
    acx.MarcaLinha(linhaDe(acx, 901));
    EXPECT_EQ(acx.EdtTotal->text(), "0,00");
    EXPECT_FALSE(acx.BtnConfirma->isEnabled());
    acx.MarcaLinha(linhaDe(acx, 900));
    acx.MarcaLinha(linhaDe(acx, 901));
    EXPECT_EQ(acx.wwDbGrdIncorpora->model()->index(linhaDe(acx, 900), 4).data().toString(), "S");
    // An open bulletin has no balance yet; a closed one shows it as every amount is shown.
    const auto saldo = [&acx, this](int bcx) { return acx.wwDbGrdIncorpora->model()->index(linhaDe(acx, bcx), 3).data().toString(); };
    EXPECT_EQ(QStringList({saldo(900), saldo(901), saldo(904), saldo(902)}),
              QStringList({"(Ch.Dev)  120,50", "79,50", "1.020,60", ""}));
    // The cash is (120.50 - 20.00) + 79.50 = 180.00, and with the 20.00 of returned cheques the
    // total is 200.00, which becomes the initial balance of 903.
    EXPECT_EQ(QStringList({acx.edtDinhVales->text(), acx.EdtChqDepos->text(), acx.EdtChqDevolv->text(), acx.EdtTotal->text()}),
              QStringList({"180,00", "0,00", "20,00", "200,00"}));

    prompts.answer(ui::Answer::Yes);
    acx.BtnConfirma->click();
    EXPECT_EQ(acx.NovoBcx, 903);
    EXPECT_EQ(um("SELECT Vlr_SldIni FROM TbBCX WHERE Num_BCX = 903"), "200.00");
    // Only the two marked bulletins are flagged as incorporated.
    EXPECT_EQ(um("SELECT string_agg(Num_BCX || Flg_Icp, ',' ORDER BY Num_BCX) FROM TbBCX"), "900S,901S,902N,903N,904N");
}

// A branch with many bulletins to incorporate: the grid reads them a page at a time, each once and in order, and
// one far down is marked with its balance.
TEST_F(TfrmACXTest, LongIncorporationGridIsPagedAndARowFarDownIsMarked)
{
    ccf(1, "current_date", "A");
    // Numbers run down from 999 to 600, so the order of insertion is the reverse of the order
    // expected in the grid. Every tenth is already incorporated: 400 - 40 = 360 remain to be
    // listed.
    for (int g = 1; g <= 400; ++g)
        bcx(1000 - g, 1, "F", g % 10 == 0 ? "S" : "N", QString::number(g) + ".25");
    TfrmACX acx(nullptr, -1);
    auto* m = acx.wwDbGrdIncorpora->model();
    EXPECT_LT(m->rowCount(), 360);
    // A view asks for more rows as it is scrolled; here the model is driven by hand until nothing
    // is left.
    while (m->canFetchMore({}))
        m->fetchMore({});
    QStringList grade;
    for (int r = 0; r < m->rowCount(); ++r)
        grade << m->index(r, 0).data().toString();
    EXPECT_EQ(grade.join(','), um("SELECT string_agg(Num_BCX::text, ',' ORDER BY Num_BCX) FROM TbBCX WHERE Flg_Icp = 'N'"));
    EXPECT_EQ(grade.size(), 360);

    // 999 was inserted first, with g = 1 and a balance of 1.25, and has the highest number, so it
    // is the last row, 359.
    acx.MarcaLinha(linhaDe(acx, 999));
    EXPECT_EQ(m->index(359, 4).data().toString(), "S");
    EXPECT_EQ(acx.EdtTotal->text(), "1,25");
}
