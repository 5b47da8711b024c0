// The room timetable: the geometry of its blocks and what it draws.
#include "registers/period/TFrmQuaHor.h"
#include "tests/registers/RegistersFixture.h"

#include <QComboBox>
#include <QLabel>

namespace {

TEST(QuadroHorario, BlockGeometry)
{
    // One block and its expected place. The day digits '2' to '7' give columns 1 to 6, '1' gives
    // the last column, 7, and an unknown day such as '9' gives 0.
    struct Caso {
        QChar dia;
        QTime inicio, fim;
        int primeira;
        int coluna, linha, topo, altura;
        bool par;
    };
    // Rows of 8 pixels and a line of 1: a row every 9 pixels.
    const Caso casos[] = {
        // 08:15-09:45 from 7: half way into row 7, nine rows high.
        {'2', QTime(8, 15), QTime(9, 45), 7, 1, 7, 7 * 9 + 4, 9 * 9 - 1, true},
        {'4', QTime(8, 15), QTime(9, 45), 7, 3, 7, 7 * 9 + 4, 9 * 9 - 1, true},
        {'7', QTime(8, 0), QTime(9, 0), 7, 6, 6, 6 * 9, 6 * 9 - 1, false},
        {'1', QTime(7, 0), QTime(7, 10), 7, 7, 0, 0, 8, false},
        {'3', QTime(20, 0), QTime(21, 0), 8, 2, 72, 72 * 9, 53, true},
        {'9', QTime(8, 0), QTime(9, 0), 7, 0, 6, 54, 53, false},
    };
    // A row stands for ten minutes. 08:15 counted from 7 is 75 minutes, so row 7 and half a row
    // more: 7 * 9 + 4 = 67 pixels. Ninety minutes cover nine rows, less the closing line: 9 * 9 -
    // 1 = 80. With 8 as first hour, 20:00 is 12 * 6 = 72 rows down.
    for (const Caso& c : casos) {
        const QuadroHorario::Bloco b = QuadroHorario::geometria(c.dia, c.inicio, c.fim, c.primeira, 8);
        EXPECT_EQ(b.coluna, c.coluna) << c.dia.toLatin1();
        EXPECT_EQ(b.linha, c.linha) << c.dia.toLatin1();
        EXPECT_EQ(b.topo, c.topo) << c.dia.toLatin1();
        EXPECT_EQ(b.altura, c.altura) << c.dia.toLatin1();
        EXPECT_EQ(b.par, c.par) << c.dia.toLatin1();
    }
    // The range runs from the earliest start hour to the latest end rounded up to a full hour:
    // 12:30 gives 13, while 12:00 exactly stays 12.
    EXPECT_EQ(QuadroHorario::faixaOcupada({{QTime(8, 0), QTime(12, 30)}, {QTime(10, 0), QTime(11, 0)}}),
              std::make_pair(8, 13));
    EXPECT_EQ(QuadroHorario::faixaOcupada({{QTime(8, 0), QTime(12, 0)}}), std::make_pair(8, 12));
    // With no classes there is still a range of one hour, so a caller never gets an empty one.
    EXPECT_EQ(QuadroHorario::faixaOcupada({}), std::make_pair(7, 8));
}

class TFrmQuaHorTest : public RegistersTest {};

TEST_F(TFrmQuaHorTest, DrawsTheRunningClassesOfTheRoomWithTheirFullyEnrolledStudents)
{
    // The period must be in the session before the screen is built, since the test never chooses
    // one on the screen.
    App::instance().session().Num_PerAtu = "2026/3";
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/3', current_date - 30, current_date + 60)");
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES (1, 'I', 'A', 'A', 'A', 'R')");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq) VALUES (1, 1, 'ADU1', 'L', 'A', 1)");
    sql("INSERT INTO TbSalas (Num_Sal) VALUES (5), (6)");
    // Only the first class counts for room 5: the second is cancelled, the third ended yesterday
    // and the fourth is in room 6. Dates relative to current_date keep this true on whatever day
    // the test runs.
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul, "
        "Dat_PriAul, Dat_UltAul, Dat_Can) VALUES "
        "('2026/3', 1, 1, 1, 5, 10, '08:15', '09:45', '24', current_date - 30, current_date + 60, NULL), "
        "('2026/3', 1, 1, 2, 5, 10, '10:00', '11:00', '3', current_date - 30, current_date + 60, current_date), "
        "('2026/3', 1, 1, 3, 5, 10, '10:00', '11:00', '3', current_date - 30, current_date - 1, NULL), "
        "('2026/3', 1, 1, 4, 6, 10, '10:00', '11:00', '3', current_date - 30, current_date + 60, NULL)");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Mat) VALUES "
        "('2026/3', 1, 1, 1, 1, 'MP'), ('2026/3', 1, 1, 1, 2, 'MP'), ('2026/3', 1, 1, 1, 3, 'PM')");

    TFrmQuaHor tela;
    // The screen lives on the stack, so Qt must not delete it when it closes.
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.show();
    EXPECT_EQ(tela.findChild<QLabel*>("LblQtdTurmas")->text(), "Qtd de Turmas : 1");
    const QList<QLabel*> blocos = tela.findChildren<QLabel*>(QRegularExpression("^Bloco_"));
    // One class on days '24' gives two blocks, in columns 1 and 3. The "(2)" in the text counts
    // the two 'MP' enrolments and leaves out the 'PM' one.
    ASSERT_EQ(blocos.size(), 2);
    EXPECT_EQ(blocos.first()->text(), "08:15/09:45\nADU1.1  (2)\n");
    EXPECT_EQ(blocos.first()->property("coluna").toInt(), 1);
    EXPECT_EQ(blocos.last()->property("coluna").toInt(), 3);

    // Only the occupied hours; the next room; an empty room hides the grid.
    tela.findChild<QRadioButton*>("RbtHorOcupado")->click();
    EXPECT_TRUE(tela.findChild<QLabel*>("PanHora8"));
    EXPECT_TRUE(tela.findChild<QLabel*>("PanHora9"));
    // The class ends at 09:45, so the range is 8 to 10 with 10 itself excluded.
    EXPECT_FALSE(tela.findChild<QLabel*>("PanHora10"));
    tela.findChild<QPushButton*>("BtnProximaSala")->click();
    EXPECT_EQ(tela.findChild<QLabel*>("LblQtdTurmas")->text(), "Qtd de Turmas : 1");
    // Enrolments go first, because the server refuses to delete a class that has them.
    sql("DELETE FROM TbMatricula");
    sql("DELETE FROM TbTurmas WHERE Num_Sal = 5");
    // From room 6, the last one, the button wraps round to room 5, which is now empty.
    tela.findChild<QPushButton*>("BtnProximaSala")->click();
    EXPECT_EQ(tela.findChild<QComboBox*>("wwDlkSalas")->currentText(), "5");
    EXPECT_FALSE(tela.findChild<QWidget*>("g")->isVisible());
}

}  // namespace
