/*
 * Checks the helpers for school terms, which are stored as year/term and shown to the user as
 * term/year. Conversion, blank dates and neighbouring terms are tested on plain strings, and the
 * field checks on Qt widgets. PeriodosDbTest registers a few terms so that the combo can be filled
 * from the table.
 */
#include "core/data/Periodos.h"
#include "tests/core/CoreFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

// Nothing is parsed: going to term/year takes the sixth character, a slash and the first four. So
// 2004/12 loses its 2, and an empty text turns into blanks around a slash.
TEST(PeriodosTest, ConvertePeriodoWorksByFixedPositions)
{
    struct {
        const char* texto;
        int direcao;
        const char* esperado;
    } casos[] = {
        {"2004/1", 1, "1/2004"},
        {"  1/2004 ", 0, "2004/1"},
        {"2004/1", 7, "1/2004"},    // any nonzero direction
        {"", 1, " /    "},
        {"", 0, "    / "},
        {"   ", 0, "    / "},
        {"2004/12", 1, "1/2004"},   // a two-digit term is not supported
        {"2004", 1, "/2004"},       // malformed: whatever lies at the positions
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConvertePeriodo(c.texto, c.direcao), c.esperado) << c.texto;
}

TEST(PeriodosTest, DataVaziaAllowsOnlyBlanksAndTwoSlashes)
{
    EXPECT_TRUE(DataVazia("  /  /    "));
    EXPECT_TRUE(DataVazia(" /    "));
    EXPECT_TRUE(DataVazia(""));
    EXPECT_FALSE(DataVazia(" / / /"));
    EXPECT_FALSE(DataVazia("01/  /    "));
}

// A year has three terms, so 2005/1 follows 2004/3. The second result is filled only for term 2,
// where it is the last term of the year before. An unknown term leaves both strings untouched,
// while an empty one clears them.
TEST(PeriodosTest, PeriodosAnterioresInAYearOfThreeTerms)
{
    QString a = "x", b = "y";
    PeriodosAnteriores("2005/2", a, b);
    EXPECT_EQ(a, "2005/1");
    EXPECT_EQ(b, "2004/3");
    PeriodosAnteriores("2005/1", a, b);
    EXPECT_EQ(a, "2004/3");
    EXPECT_EQ(b, "");
    PeriodosAnteriores("2005/3", a, b);
    EXPECT_EQ(a, "2005/2");
    EXPECT_EQ(b, "");
    a = "x";
    b = "y";
    PeriodosAnteriores("2005/5", a, b);
    EXPECT_EQ(a, "x");
    EXPECT_EQ(b, "y");
    PeriodosAnteriores("", a, b);
    EXPECT_TRUE(a.isEmpty() && b.isEmpty());
}

// Blanks are ignored on both sides. When two items are equal the last is chosen, and no match
// clears the selection.
TEST(PeriodosTest, SelecionaItemComboTakesTheLastEqualItem)
{
    QComboBox combo;
    combo.addItems({" 1/2004", " 2/2004", "1/2004 "});
    SelecionaItemCombo(&combo, "1/2004");
    EXPECT_EQ(combo.currentIndex(), 2);
    SelecionaItemCombo(&combo, " 2/2004 ");
    EXPECT_EQ(combo.currentIndex(), 1);
    SelecionaItemCombo(&combo, "3/2004");
    EXPECT_EQ(combo.currentIndex(), -1);
}

// Terms run from 1 to 8 and the year must be after 1900.
TEST(PeriodosTest, ValidaPeriodoRefusesWithTheMessageAndSelectsTheText)
{
    ui::ScriptedPrompts prompts;
    QLineEdit edit;
    edit.setInputMask("9/9999");
    struct {
        const char* texto;
        bool valido;
    } casos[] = {{"1/2004", true}, {"8/2004", true}, {"9/2004", false}, {"0/2004", false},
                 {"1/1900", false}, {"1/1901", true}, {"", false}, {"1/", false}};
    for (const auto& c : casos) {
        prompts.clear();
        edit.setText(c.texto);
        // Any selection found afterwards was then made by ValidaPeriodo.
        edit.deselect();
        EXPECT_EQ(ValidaPeriodo(&edit), c.valido) << c.texto;
        EXPECT_EQ(prompts.texts(), c.valido ? QStringList() : QStringList{"Período inválido."}) << c.texto;
        if (!c.valido) {
            // Compared with displayText because the mask also shows the places left unfilled.
            EXPECT_EQ(edit.selectedText(), edit.displayText()) << c.texto;
        }
    }
}

class PeriodosDbTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        abreSessaoFilial();
        // 9999/9 is a placeholder row that must not show up in the combo.
        for (const char* p : {"2003/1", "2003/2", "2003/3", "2004/1", "2004/2", "9999/9"})
            sql(QStringLiteral("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) "
                               "VALUES ('%1', '2003-01-01', '2003-06-30')").arg(p));
    }

    QStringList itens(const QString& periodo, int incluiAtual, int antes, int depois)
    {
        QComboBox combo;
        // An old item, to show that filling the combo clears it first.
        combo.addItem("antigo");
        PreenchePeriodos(periodo, &combo, incluiAtual, antes, depois);
        QStringList r;
        for (int i = 0; i < combo.count(); ++i)
            r << combo.itemText(i);
        return r;
    }
};

TEST_F(PeriodosDbTest, PreenchePeriodosListsRegisteredNeighboursInOrder)
{
    EXPECT_EQ(itens("2004/1", 1, 2, 2), (QStringList{" 1/2003", " 2/2003", " 3/2003", " 1/2004", " 2/2004"}));
    EXPECT_EQ(itens("2004/1", 1, 1, 1), (QStringList{" 3/2003", " 1/2004", " 2/2004"}));
    // With incluiAtual at 0 the term itself is left out.
    EXPECT_EQ(itens("2004/1", 0, 0, 1), (QStringList{" 2/2004"}));
    EXPECT_EQ(itens("9999/9", 1, 9, 9), QStringList());
    // Not registered: left out, its neighbours are listed.
    EXPECT_EQ(itens("2003/5", 1, 1, 1), (QStringList{" 3/2003", " 1/2004"}));
    // Nothing is registered before the first term, so the list is just shorter.
    EXPECT_EQ(itens("2003/1", 1, 1, 0), (QStringList{" 1/2003"}));
}

TEST_F(PeriodosDbTest, PreenchePeriodosWithOnlyThePlaceholderLeavesTheComboEmpty)
{
    sql("DELETE FROM TbPeriodos WHERE Num_Per <> '9999/9'");
    EXPECT_EQ(itens("2004/1", 1, 2, 2), QStringList());
}

TEST_F(PeriodosDbTest, ExistePeriodo)
{
    EXPECT_TRUE(ExistePeriodo("2004/2"));
    EXPECT_FALSE(ExistePeriodo("2004/3"));
}
