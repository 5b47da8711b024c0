/*
 * Works the attendance sheet's window as a user would, through its buttons, boxes and cells, and
 * compares the grid with what reaches the database. abre opens the sheet on ADU1.1 and confirma
 * enters a day, which lives in the grid alone until BtnLancar posts it. prompts stands in for the
 * user: it records the messages shown, gives the answers queued beforehand and runs the handler
 * set for the next dialog, so answers and handlers must be set before the click that needs them.
 * Columns 0 to 5 are fixed, with the absence count in 5, and the days start at column 6, newest
 * first.
 */
#include "classes/diary/TFrmDigAulas.h"
#include "classes/diary/TFrmFch.h"
#include "classes/diary/TFrmLanCon.h"
#include "classes/diary/TFrmRitPro.h"
#include "core/data/ServicoFCH.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "tests/classes/diary/DiarioFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

// The sheet of ADU1.1 as an ordinary user; 2026-03-02 (Monday) was posted with ANA missing its lesson.
class TFrmFchTest : public DiarioTest {
protected:
    void SetUp() override
    {
        DiarioTest::SetUp();
        ASSERT_EQ(lanca(*adminConnection, "2026-03-02", 1, "{1}", "{1}"), "1");
        entraComo(criaUsuario("FCHTELA", "SENHA12", {"MitOpeFCH"}));
    }

    // The session values are set before the window is created. WA_DeleteOnClose is switched off
    // because the unique_ptr owns the window, and a test that closes it would otherwise have it
    // deleted twice.
    std::unique_ptr<TFrmFch> abre(const QString& flgFch = "S")
    {
        App::instance().session().Flg_Fch = flgFch;
        App::instance().session().Num_PerAtu = "2026/1";
        std::unique_ptr<TFrmFch> w(TFrmFch::CreateTurma(nullptr, Qt::Widget, "2026/1", 2, 2, false, 0));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QCoreApplication::processEvents();  // laid out as the user first sees it
        w->CarregaTurma({"2026/1", 1, 1, 1});
        return w;
    }
    // A date typed under "<OUTRA>" and confirmed, the lesson-count dialog answered with n (0 cancels).
    void confirma(TFrmFch& w, const QString& data, int aulas)
    {
        // The handler must be in place before the final click, since that click may open the
        // lesson-count dialog and wait for its answer.
        prompts.onDialog([aulas](QDialog& d) {
            auto& dig = dynamic_cast<TFrmDigAulas&>(d);
            if (aulas == 0)
                return int(QDialog::Rejected);
            (aulas == 3 ? dig.rbAula3 : aulas == 2 ? dig.rbAula2 : dig.rbAula1)->setChecked(true);
            dig.setResult(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
        // "<OUTRA>" is the last entry. Setting the index from code does not send textActivated,
        // which Qt keeps for a choice made by the user, so the signal is sent by hand.
        w.cbxDatAul->setCurrentIndex(w.cbxDatAul->count() - 1);
        emit w.cbxDatAul->textActivated(w.cbxDatAul->currentText());
        w.wwDbDatAul->setText(data);
        QTest::mouseClick(w.pnlConfirmaData, Qt::LeftButton);
    }
    // A row as text from column 1 on, a missing cell reading as empty. In "1|ANA|||1|F" the fields
    // are code, name, two empty columns, the absence count and the marks of one day, where F is an
    // absence and * a presence.
    static QString linha(const TFrmFch& w, int r)
    {
        QStringList celulas;
        for (int c = 1; c < w.sgFch->columnCount(); ++c)
            celulas << (w.sgFch->item(r, c) ? w.sgFch->item(r, c)->text() : QString());
        return celulas.join('|');
    }
    static QString titulo(const TFrmFch& w, int c) { return w.sgFch->horizontalHeaderItem(c)->text().replace('\n', ' '); }
};

TEST_F(TFrmFchTest, ANewDayIsWrittenOnlyWhenPosted)
{
    auto w = abre();
    EXPECT_EQ(w->wwDlcTurma->text(), "ADU1.1");
    EXPECT_EQ(w->sgFch->rowCount(), 3);  // DORA is locked
    EXPECT_EQ(titulo(*w, 6), "Seg 02 Mar");
    EXPECT_EQ(linha(*w, 0), "1|ANA|||1|F");
    EXPECT_EQ(linha(*w, 1), "2|BETO|||0|*");
    EXPECT_EQ(w->cbxDatAul->itemText(w->cbxDatAul->count() - 1), "<OUTRA>");

    // The new day takes column 6 and pushes 2 March to column 7.
    confirma(*w, "04/03/2026", 3);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(um("SELECT count(*) FROM TbAulasDadas"), "1");  // nothing written yet
    EXPECT_FALSE(w->cbxPeriodo->isEnabled());
    EXPECT_TRUE(w->BtnLancar->isEnabled());
    EXPECT_FALSE(w->BtnExcluir->isEnabled()) << "a day not posted has nothing stored to delete";
    EXPECT_TRUE(w->BtnCancelar->isEnabled());
    EXPECT_EQ(titulo(*w, 6), "Qua 04 Mar");
    // One blank per lesson: three lessons not yet marked.
    EXPECT_EQ(w->sgFch->item(1, 6)->text(), "   ");

    // On a day of several lessons the double click opens a panel with a box for each lesson, as
    // one click could not tell which was missed.
    emit w->sgFch->cellDoubleClicked(1, 6);
    ASSERT_FALSE(w->pnlFaltas->isHidden());
    EXPECT_TRUE(w->cbAula3->isVisibleTo(w->pnlFaltas));
    w->cbAula2->setChecked(true);
    QTest::mouseClick(w->BtnOkFaltas, Qt::LeftButton);
    // The position in the cell is the lesson: the F in the middle is lesson 2. The count in column
    // 5 already rises from 0 to 1 although nothing has been posted.
    EXPECT_EQ(w->sgFch->item(1, 6)->text(), " F ");
    EXPECT_EQ(w->sgFch->item(1, 5)->text(), "1");
    QTest::mouseClick(w->BtnLancar, Qt::LeftButton);

    EXPECT_EQ(linhas("SELECT Cod_Alu, Dat_Aul::text FROM TbFaltaAlu ORDER BY 1, 2"),
              "1 2026-03-02 00:00:00 | 2 2026-03-04 14:00:00");
    // The one lesson of 2 March plus the three just posted.
    EXPECT_EQ(um("SELECT count(*) FROM TbAulasDadas"), "4");
    // After the post the unmarked blanks are shown as presences.
    EXPECT_EQ(linha(*w, 1), "2|BETO|||1|*F*|*");  // the absence at 14:00 is the second lesson
    EXPECT_TRUE(w->cbxPeriodo->isEnabled());
    EXPECT_FALSE(w->BtnLancar->isEnabled());
}

// The dates arrive after the screen is shown: the box must still widen to show them whole, year included.
TEST_F(TFrmFchTest, TheLessonDatesShowWhole)
{
    auto w = abre();
    QCoreApplication::processEvents();
    QComboBox& datas = *w->cbxDatAul;
    ASSERT_GT(datas.count(), 1);
    QStyleOptionComboBox opcao;
    opcao.initFrom(&datas);
    opcao.editable = datas.isEditable();
    // The width of the text area alone, without the arrow and frame. Comparing with the width of
    // the whole box would pass even with the end of the date cut off.
    const int campo = datas.style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, &datas).width();
    for (int i = 0; i < datas.count(); ++i)
        EXPECT_GE(campo, datas.fontMetrics().horizontalAdvance(datas.itemText(i))) << datas.itemText(i).toStdString();
}

// Each day's cell holds its own lessons, newest day first, whatever the lesson counts of the days before it; the
// locked student's absences stay off the computerised sheet, and an absence on a date without lessons is on no
// day.
TEST_F(TFrmFchTest, EachDaysMarksInItsOwnColumn)
{
    // CAIO misses lessons 1 and 3 of this day, which must read F*F, and BETO lesson 2 of the next
    // one, which must read *F. Days of one, two and three lessons side by side would reveal a mark
    // shifted into a neighbouring column.
    ASSERT_EQ(lanca(*adminConnection, "2026-03-04", 3, "{3,3}", "{1,3}"), "3");
    ASSERT_EQ(lanca(*adminConnection, "2026-03-09", 2, "{2}", "{2}"), "2");
    sql("INSERT INTO TbFaltaAlu (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Aul) "
        "VALUES ('2026/1', 1, 1, 1, 4, '2026-03-04 14:00'), "  // written before DORA was locked
        "('2026/1', 1, 1, 1, 2, '2026-03-05 00:00')");
    auto w = abre();
    ASSERT_EQ(w->sgFch->rowCount(), 3);
    EXPECT_EQ(titulo(*w, 6) + " | " + titulo(*w, 8), "Seg 09 Mar | Seg 02 Mar");
    EXPECT_EQ(linha(*w, 0), "1|ANA|||1|**|***|F");
    // BETO's count is 2, the absence of 9 March and the one on 5 March, although the latter
    // appears under no day.
    EXPECT_EQ(linha(*w, 1), "2|BETO|||2|*F|***|*");
    EXPECT_EQ(linha(*w, 2), "3|CAIO|||2|**|F*F|*");
}

TEST_F(TFrmFchTest, ClosingOrCancellingAConfirmedDayLeavesNothing)
{
    auto w = abre();
    prompts.answer(ui::Answer::No);
    confirma(*w, "01/03/2026", 1);  // a Sunday asks
    EXPECT_EQ(prompts.texts(), QStringList{"ATENÇÃO: a data informada não pertence aos dias de aula da turma ou é "
                                           "feriado. Confirma esta data?"});
    // The class can be changed again, which is not possible while a day is being entered.
    EXPECT_TRUE(w->BtnTurma->isEnabled());  // refused: no day

    prompts.answer(ui::Answer::Yes);
    confirma(*w, "01/03/2026", 1);
    ASSERT_TRUE(w->BtnLancar->isEnabled());
    // 1 March sorts after 2 March in the newest-first order, so the new day is column 7 and not
    // column 6. With a single lesson Marca sets the F directly.
    w->Marca(0, 7);  // older than the day posted
    EXPECT_EQ(w->sgFch->item(0, 7)->text(), "F");
    QTest::mouseClick(w->BtnCancelar, Qt::LeftButton);
    // The six fixed columns and 2 March: the cancelled day's column is gone.
    EXPECT_EQ(w->sgFch->columnCount(), 7);

    confirma(*w, "09/03/2026", 1);
    w->Marca(0, 6);
    w->close();
    // Neither the cancelled day nor the one open when the window closed was written. The lesson
    // and the absence left are those of SetUp.
    EXPECT_EQ(linhas("SELECT Dat_Aul::text FROM TbAulasDadas"), "2026-03-02 00:00:00");
    EXPECT_EQ(um("SELECT count(*) FROM TbFaltaAlu"), "1");
}

TEST_F(TFrmFchTest, AnExistingDayIsRefusedAndCanBeDeleted)
{
    auto w = abre();
    confirma(*w, "02/03/2026", 1);
    EXPECT_EQ(prompts.texts(), QStringList{"Já existem presenças/faltas apontadas para este dia.\nExclua e lance novamente."});
    EXPECT_FALSE(w->BtnLancar->isEnabled());
    QTest::mouseClick(w->BtnCancelar, Qt::LeftButton);  // deletes nothing
    EXPECT_EQ(um("SELECT count(*) FROM TbAulasDadas"), "1");

    // A day already posted cannot be entered again, but naming it still selects it for BtnExcluir.
    confirma(*w, "02/03/2026", 1);
    ASSERT_TRUE(w->BtnExcluir->isEnabled());
    // Drops the earlier refusals so that the list holds just the question asked by the delete.
    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    QTest::mouseClick(w->BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(), QStringList{"Deseja realmente excluir a \naula de 02/03/2026 ? "});
    EXPECT_EQ(um("SELECT count(*) FROM TbAulasDadas"), "0");
    // ANA's count drops to 0, while BETO, who never had an absence, keeps no count.
    EXPECT_EQ(contagens(), "1 0 0 | 2 - 0 | 3 - 0 | 4 - 0");
    EXPECT_EQ(w->sgFch->columnCount(), 6);
}

TEST_F(TFrmFchTest, LockedStudentsWithoutTheComputerisedSheet)
{
    // A count written straight to the enrolment, with no absences behind it, to see that the sheet
    // shows it for DORA.
    sql("UPDATE TbMatricula SET Num_Fal = 5 WHERE Cod_Alu = 4");
    auto w = abre("N");
    ASSERT_EQ(w->sgFch->rowCount(), 4);
    EXPECT_EQ(linha(*w, 3), "4|DORA(MT)|||5|*");
    confirma(*w, "04/03/2026", 1);
    // A mark on the locked student is ignored and her cell stays blank, while the same call on
    // CAIO sets the F.
    w->Marca(3, 6);
    w->Marca(2, 6);
    EXPECT_EQ(w->sgFch->item(3, 6)->text(), " ");
    EXPECT_EQ(w->sgFch->item(2, 6)->text(), "F");
}

// From the menu the sheet opens on the period's first class, its students and days shown.
TEST_F(TFrmFchTest, OpensOnThePeriodsFirstClass)
{
    // abre is not used because it chooses the class itself. Here the rows are read as the window
    // opens and again after choosing ADU1.1 explicitly, and the two must be equal.
    App::instance().session().Flg_Fch = "S";
    std::unique_ptr<TFrmFch> w(TFrmFch::CreateTurma(nullptr, Qt::Widget, "2026/1", 2, 2, false, 0));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w->wwDlcTurma->text(), "ADU1.1");
    QStringList aberta, escolhida;
    for (int r = 0; r < w->sgFch->rowCount(); ++r)
        aberta << linha(*w, r);
    w->CarregaTurma({"2026/1", 1, 1, 1});
    for (int r = 0; r < w->sgFch->rowCount(); ++r)
        escolhida << linha(*w, r);
    EXPECT_EQ(aberta, escolhida);
    // Two empty grids would also be equal. ANA's F proves that students and days were loaded.
    EXPECT_TRUE(aberta.join('#').contains("F")) << aberta.join('#').toStdString();
}

TEST_F(TFrmFchTest, AClassWithoutStudents)
{
    sql("DELETE FROM TbMatricula");
    auto w = abre();
    // The grid keeps one row even with nobody to list, so a row count of 1 does not mean one
    // student.
    EXPECT_EQ(w->sgFch->rowCount(), 1);
    EXPECT_FALSE(w->cbxDatAul->isEnabled());
    EXPECT_TRUE(w->pnlConfirmaData->isHidden());
}

TEST_F(TFrmFchTest, ConceptsFromTheSheetStayOnTheStudent)
{
    auto w = abre();
    // Changed after the sheet was opened, so the "A" seen in the dialog cannot come from what the
    // sheet had already read.
    sql("UPDATE TbMatricula SET Cod_Coe = 'A' WHERE Cod_Alu = 2");
    QStringList vistos;
    prompts.onDialog([&vistos](QDialog& d) {
        auto& c = dynamic_cast<TFrmLanCon&>(d);
        c.wwDBGrid1->setCurrentCell(1, 0);
        vistos << c.wwDBGrid1->item(1, 1)->text() + ' ' + c.wwDBGrid1->item(1, 4)->text();
        c.wwDBComboBox1->setCurrentIndex(c.wwDBComboBox1->findText("-"));
        emit c.wwDBComboBox1->textActivated("-");
        // Read through the current row and not row 1, so a grid that jumped to another student
        // after the change would show a different name here.
        vistos << c.wwDBGrid1->item(c.wwDBGrid1->currentRow(), 1)->text() + ' ' +
                      c.wwDBGrid1->item(c.wwDBGrid1->currentRow(), 4)->text();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(w->btnLancConc, Qt::LeftButton);
    EXPECT_EQ(vistos, (QStringList{"BETO A", "BETO -"}));
    // "-" is stored as a real value. Nulls are written as 'vazio' so that the two cannot be
    // confused.
    EXPECT_EQ(linhas("SELECT Cod_Alu, coalesce(Cod_Coe, 'vazio') FROM TbMatricula ORDER BY 1"),
              "1 vazio | 2 - | 3 vazio | 4 vazio");
}

TEST_F(TFrmFchTest, OneStudentsSheetOffersOnlyHisClasses)
{
    App::instance().session().Flg_Fch = "S";
    // The sheet is opened through a function held by the service, which must have been set before
    // it can be called.
    ASSERT_TRUE(ServicoFCH::instance().AbreAluno);
    QStringList turmas;
    prompts.onDialog([&turmas](QDialog& d) {
        // The sheet sits inside the dialog, so it is looked up among the dialog's children.
        auto* w = d.findChild<TFrmFch*>();
        w->CarregaTurma({"2026/1", 1, 2, 1});  // a class BETO is not in: his own, opened on, stays
        turmas << w->wwDlcTurma->text();
        w->CarregaTurma({"2026/1", 1, 1, 1});
        // Three rows: opened for BETO alone, the sheet still lists the class's unlocked students.
        turmas << w->wwDlcTurma->text() + ' ' + QString::number(w->sgFch->rowCount());
        return int(QDialog::Accepted);
    });
    ServicoFCH::instance().AbreAluno(nullptr, "2026/1", 2);
    EXPECT_EQ(turmas, (QStringList{"ADU1.1", "ADU1.1 3"}));
}

// While a day is entered the other days' headers turn grey; a name wider than its column shows whole in a tip.
TEST_F(TFrmFchTest, GreyHeadersWhileEnteringAndTheTipOfALongName)
{
    sql("UPDATE TbAlunos SET Nom_Alu = 'ANA MARIA DOS SANTOS PEREIRA DE ALBUQUERQUE' WHERE Cod_Alu = 1");
    auto w = abre();
    const auto cor = [&w](int c) { return w->sgFch->horizontalHeaderItem(c)->foreground().color(); };
    EXPECT_EQ(cor(6), QColor(Qt::blue));
    confirma(*w, "04/03/2026", 1);
    EXPECT_EQ(titulo(*w, 6), "Qua 04 Mar");
    // The fixed columns keep their colour, and just the days other than the one being entered turn
    // grey.
    EXPECT_EQ(cor(2), QColor(Qt::blue));
    EXPECT_EQ(cor(6), QColor(Qt::blue));  // the day being entered
    EXPECT_EQ(cor(7), QColor(Qt::gray));
    QTest::mouseClick(w->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(cor(6), QColor(Qt::blue));

    // Sends the tooltip event straight to the grid's viewport at the middle of the name cell, so
    // no real mouse has to hover there.
    const auto dica = [&w](int linha) {
        const QRect celula = w->sgFch->visualItemRect(w->sgFch->item(linha, 2));
        QHelpEvent e(QEvent::ToolTip, celula.center(), w->sgFch->viewport()->mapToGlobal(celula.center()));
        QApplication::sendEvent(w->sgFch->viewport(), &e);
        return QToolTip::text();
    };
    w->sgFch->setColumnWidth(2, 60);
    EXPECT_EQ(dica(0), "ANA MARIA DOS SANTOS PEREIRA DE ALBUQUERQUE");
    w->sgFch->setColumnWidth(2, 600);
    dica(0);
    // Qt hides a tip after a short delay, so its disappearance is waited for and not read at once.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

// The teacher's report button brings back the report already open, on this sheet's class, instead of a second one.
TEST_F(TFrmFchTest, TheTeachersReportIsReused)
{
    sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) "
        "VALUES (7, 'PROFESSOR SETE', 'PROF SETE', 'A', 'M', 'RUA', 'CIDADE', 'SP', '01000000')");
    sql("UPDATE TbTurmas SET Cod_Pro = 7 WHERE Cod_Cur = 1 AND Num_Niv = 1");
    auto w = abre();
    QTest::mouseClick(w->btnRitPro, Qt::LeftButton);
    TFrmRitPro* aberto = TFrmRitPro::Aberto();
    ASSERT_NE(aberto, nullptr);
    // Minimised and with no class chosen, the report must be both restored and set to the sheet's
    // class by the second click.
    aberto->window()->showMinimized();
    aberto->wwDkcTur->setCurrentIndex(-1);
    QTest::mouseClick(w->btnRitPro, Qt::LeftButton);
    int relatorios = 0;
    // Goes through the application's widgets, hidden ones included, so a second report would be
    // counted even if it were never shown.
    for (QWidget* x : QApplication::allWidgets())
        relatorios += qobject_cast<TFrmRitPro*>(x) != nullptr;
    EXPECT_EQ(relatorios, 1);
    EXPECT_EQ(TFrmRitPro::Aberto(), aberto);
    EXPECT_FALSE(aberto->window()->isMinimized());
    EXPECT_EQ(aberto->wwDkcTur->currentText(), "ADU1.1");
}
