/*
 * Checks the agenda against the demonstration data instead of the fixture's small branch. The demo
 * is applied first, a user is created and logged in, and the session is pointed at unit CEN before
 * the windows are built on it. The grid is then read cell by cell, and one person's sessions are
 * counted.
 */
#include "labagenda/TFmAgenda.h"
#include "labagenda/TFmMain.h"
#include "platform/db/Query.h"
#include "tests/core/CoreFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

using namespace quenor;

// The demo laboratory as the agenda shows it today.
class DemoQuenorTest : public CoreTest {};

TEST_F(DemoQuenorTest, TodaysGridAndAPersonsSessions)
{
    aplicaDemo();
    entraComo(criaUsuario("DEMOLAB", "SENHA12", {"MitQuenor"}));
    App::instance().session().Sgl_Uni = "CEN";
    TFmMain principal(App::instance().session(), App::instance().DtbRADEZE());
    TFmAgenda agenda(principal);
    agenda.findChild<QCheckBox*>("ChbItn")->setChecked(true);
    agenda.BbtConAgnClick();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    auto* grade = agenda.findChild<QTableWidget*>("StgGridAgn");
    ASSERT_EQ(grade->columnCount(), 6);
    // A column's position is not the computer's number: column 5 holds computer 6.
    EXPECT_EQ(grade->horizontalHeaderItem(5)->text(), "Computador - 6 (Desativado)");
    ASSERT_GE(grade->rowCount(), 4);
    EXPECT_EQ(grade->item(0, 1)->text(), "08:00-09:00 ANA PAULA FERREIRA");
    // A cell that meets more than one session shows their count and span instead of a name.
    EXPECT_EQ(grade->item(1, 2)->text(), "2 sessões 09:00-10:00");
    EXPECT_EQ(grade->item(2, 3)->text(), "Livre");  // its session today is cancelled
    EXPECT_EQ(grade->item(0, 5)->text(), "Desativado");

    agenda.findChild<QRadioButton*>("RbUsuCan2")->click();
    agenda.findChild<QLineEdit*>("EdNomCan")->setText("PEDRO ALVES");
    // Unticked, so that sessions whose time has already passed are counted too.
    agenda.findChild<QCheckBox*>("ChbFuturos")->setChecked(false);
    agenda.BbtConSesClick();
    EXPECT_EQ(agenda.SessoesListadas().size(), 2);
}
