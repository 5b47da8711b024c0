/*
 * Applies the demo data to a database and checks that the diary's tables and three of its screens
 * have something to show. SetUp logs in a diary user and fills the session; the test first counts
 * varied cases in the tables, then takes a student with three consecutive absences and follows
 * that class into the screens.
 */
#include "classes/diary/TFrmFch.h"
#include "classes/diary/TFrmOpeFpa.h"
#include "classes/diary/TFrmRitSec.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "tests/classes/StaffFixture.h"

#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

// The demo branch as a fresh installation builds it today: the diary's screens open on data.
class DemoDiarioTest : public StaffTest {
protected:
    void SetUp() override
    {
        // Goes to CoreTest's SetUp directly, not through StaffTest's, before the demo data is
        // applied.
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOFCH", "SENHA12", {"MitOpeFCH"}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        s.Flg_Fch = "S";
        // Read after the demo is applied, so the session follows the period which the demo itself
        // makes current.
        s.Num_PerAtu = um("SELECT Num_PerAtu FROM TbParametros");
    }
};

TEST_F(DemoDiarioTest, TheDiaryHasData)
{
    // The inner query counts the lessons of a class on a day; the outer one counts how many
    // different totals occur.
    EXPECT_EQ(um("SELECT count(DISTINCT n) FROM (SELECT count(*) AS n FROM TbAulasDadas GROUP BY Num_Per, Cod_Cur, "
                  "Num_Niv, Num_Tur, Dat_Aul::date) x"),
              "3");  // days of one, two and three lessons
    EXPECT_EQ(um("SELECT max(Num_FalCos) FROM TbMatricula"), "3");
    EXPECT_EQ(um("SELECT count(*) FROM TbRit WHERE Dsc_Irg = 'FALTAS CONSECUTIVAS'"), "1");
    EXPECT_EQ(um("SELECT count(DISTINCT coalesce(Dsc_Prv, Dsc_PrvSug, '-')) FROM TbRit"), "3");
    EXPECT_EQ(um("SELECT count(*) > 0 FROM TbFPATurma WHERE Num_SubAul > 0"), "true");

    // Five values joined by spaces: four identify the class and the last is the student. The size
    // check guards the indexes used below.
    const QStringList turma = um("SELECT Num_Per || ' ' || Cod_Cur || ' ' || Num_Niv || ' ' || Num_Tur || ' ' || Cod_Alu "
                                 "FROM TbMatricula WHERE Num_FalCos = 3 LIMIT 1").split(' ');
    ASSERT_EQ(turma.size(), 5);
    const fch::Turma t{turma.at(0), turma.at(1).toInt(), turma.at(2).toInt(), turma.at(3).toInt()};
    TFrmFch fch;
    fch.CarregaTurma(t);
    EXPECT_GT(fch.sgFch->rowCount(), 1);
    EXPECT_EQ(fch.sgFch->columnCount(), 6 + 12);
    // Finds the row by the student's code, so the check doesn't depend on the grid's order.
    const QList<QTableWidgetItem*> aluno = fch.sgFch->findItems(turma.at(4), Qt::MatchExactly);
    ASSERT_FALSE(aluno.isEmpty());
    EXPECT_EQ(fch.sgFch->item(aluno.first()->row(), 6)->text(), "F");  // the run ends at the last lesson

    std::unique_ptr<TFrmOpeFpa> fpa(TFrmOpeFpa::CreateTurma(nullptr, t));
    fpa->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_GT(fpa->GrdFPA->rowCount(), 3);

    TFrmRitSec rit;
    rit.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(rit.DbGridRitSec->rowCount(), 2);  // the untouched one and the run's
}
