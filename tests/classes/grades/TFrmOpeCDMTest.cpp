/*
 * Drives the CDM grade window, its two entry dialogs, its letters and its report through their
 * widgets, against a test database. A test seeds enrolment rows, opens the window, which
 * recomputes averages on loading, then moves to a cell by student and column title and calls the
 * edit, popup or print method. Dialogs and message boxes are answered by handlers queued on the
 * fixture's prompts, so a handler has to be set before the call that opens the dialog. Outcomes
 * are read from the grid, from the prompt texts or straight from TbMatricula.
 */
#include "classes/grades/TFrmDigNota.h"
#include "classes/grades/TFrmOpeCDM.h"
#include "core/kit/TFrmDigFaltas.h"
#include "core/session/SessionState.h"
#include "tests/classes/GradesFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// A CDM window on the branch's session, an ordinary user holding only the menu item.
class TFrmOpeCDMTest : public GradesTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the user is created and logged in on top of it.
        // Flg_Fch = "N" lets absences be typed in the window; the attendance sheet test changes it
        // to "S" before opening.
        GradesTest::SetUp();
        entraComo(criaUsuario("CDM", "SENHA12", {"MitOpeCDM"}));
        SessionState& s = App::instance().session();
        s.Num_PerAtu = "2026/1";
        s.Flg_Fch = "N";
    }

    // Opens class 1 of the given course and level. Delete-on-close is turned off because the
    // unique_ptr owns the window, and a close would otherwise delete it a second time.
    std::unique_ptr<TFrmOpeCDM> abre(int codCur, int numNiv = 1)
    {
        auto w = std::make_unique<TFrmOpeCDM>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->Carrega("2026/1", codCur, numNiv, 1);
        return w;
    }

    // The grid's text of a student's cell under the column titled so.
    static QString celula(TFrmOpeCDM& w, int codAlu, const QString& titulo)
    {
        // '~' in a title stands for the header's line break, so "Média~Final" matches a two-line
        // header. "?" means the student has no row and "?col" that no column has that title, which
        // keeps either case distinct from an empty cell.
        QTableWidget* t = w.Grade();
        const int r = w.LinhaDoAluno(codAlu);
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->horizontalHeaderItem(c)->text() == QString(titulo).replace('~', '\n'))
                return r < 0 ? QStringLiteral("?") : t->item(r, c)->text();
        return QStringLiteral("?col");
    }
    // Makes the student's cell current, which is what EditaCelula, AtualizaPopup, LimpaNota and
    // the other window methods act on. A title that matches no column leaves the current cell
    // where it was.
    static void vaiPara(TFrmOpeCDM& w, int codAlu, const QString& titulo)
    {
        QTableWidget* t = w.Grade();
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->horizontalHeaderItem(c)->text() == QString(titulo).replace('~', '\n'))
                t->setCurrentCell(w.LinhaDoAluno(codAlu), c);
    }
    // The dialogs answer with the text typed into the total (or the count) and OK.
    void digita(const QString& texto)
    {
        // The text is captured by value because the handler runs later, when the window opens its
        // dialog, after digita has returned.
        prompts.onDialog([texto](QDialog& d) {
            if (auto* n = qobject_cast<TFrmDigNota*>(&d)) {
                // The mark dialog is confirmed by whichever button it shows: PanConfere when
                // visible, BtnOK otherwise.
                n->EdtTotal->setText(texto);
                (n->PanConfere->isVisible() ? n->PanConfere : n->BtnOK)->click();
                return d.result();
            }
            // Any dialog that is not the mark dialog is taken to be the absence count.
            auto* f = qobject_cast<TFrmDigFaltas*>(&d);
            f->EdtNumFal->setText(texto);
            f->BtnOK->click();
            return d.result();
        });
    }
};

TEST_F(TFrmOpeCDMTest, OpeningShowsTheKindsGridBroughtUpToDate)
{
    // Student 1 is seeded without averages, so the 6,00 below, (4 + 8) / 2, can only come from the
    // recompute on opening. Student 2 would average 5,50, but "MT" keeps the final average empty.
    matricula(1, 1, 1, "Not_MPE = 4, Not_FE = 8");
    matricula(2, 1, 1, "Not_MPE = 3, Not_FE = 8, Flg_Fec = 'MT'");
    matricula(3, 22, 1, "Not_DID = 9");
    auto w = abre(1);
    EXPECT_FALSE(w->GrbNormal->isHidden());
    EXPECT_EQ(w->wwDlcTurma->text(), "ADU1.1");
    EXPECT_EQ(celula(*w, 1, "Média~Final"), "6,00");
    EXPECT_EQ(celula(*w, 1, "Aprovado/Reprovado"), "Aprovado");
    EXPECT_EQ(celula(*w, 1, "Fechamento"), "APR");
    EXPECT_EQ(celula(*w, 2, "Média~Final"), "");
    // (4 + 3) / 2: the "MT" row still counts in the class's MPE average.
    EXPECT_EQ(w->EdtMedMPE->text(), "3,50");
    EXPECT_EQ(w->EdtNumMT->text(), "1");
    // Another window on a DD class keeps its own class.
    auto dd = abre(22);
    EXPECT_FALSE(dd->GrbDD->isHidden());
    EXPECT_EQ(celula(*dd, 3, "Nota"), "9,00");
    EXPECT_TRUE(dd->EdtMedMPE->text().isEmpty());
    // Moving in the first window after the second has opened would expose a class shared between
    // them.
    vaiPara(*w, 1, "MPE");
    EXPECT_EQ(w->Turma().codCur, 1);
    EXPECT_EQ(dd->Turma().codCur, 22);
}

// The LG and AACS grids keep their spacers one pixel wide, also after the columns are fitted again.
TEST_F(TFrmOpeCDMTest, TheSpacersOfTheAverageGridsAreOnePixelWide)
{
    matricula(1, 23, 1, "Not_MPE = 8, Not_FE = 9");
    auto w = abre(23);
    // The window is shown and its events processed so that the widths are read after the layout
    // has fitted the columns.
    w->show();
    QCoreApplication::processEvents();
    QTableWidget* t = w->Grade();
    QList<int> larguras;
    // A spacer is recognised by a header with no field name under Qt::UserRole.
    for (int c = 0; c < t->columnCount(); ++c)
        if (t->horizontalHeaderItem(c)->data(Qt::UserRole).toString().isEmpty())
            larguras << t->columnWidth(c);
    EXPECT_EQ(larguras, (QList<int>{1, 1}));
    // Guards against the widths matching merely because every column had shrunk to one pixel.
    EXPECT_GT(t->columnWidth(0), 1);
}

TEST_F(TFrmOpeCDMTest, MarksAbsencesAndStatusesThroughTheGrid)
{
    matricula(1, 1, 1, "Not_MPE = 5");
    matricula(2, 1, 1, "Not_MPE = 3, Flg_Fec = 'NMPE'");
    auto w = abre(1);
    // A mark typed with a comma; a cancelled dialog writes nothing.
    vaiPara(*w, 1, "FE");
    digita("7,5");
    w->EditaCelula();
    // (5 + 7.5) / 2 = 6.25, and the approving mark also closes the row as "APR", which the status
    // refusal further down relies on.
    EXPECT_EQ(um("SELECT Not_FE, Not_MF, Flg_Fec FROM TbMatricula WHERE Cod_Alu = 1"), "7.5 6.25 APR");
    EXPECT_EQ(celula(*w, 1, "FE"), "7,50");
    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    vaiPara(*w, 2, "FE");
    w->EditaCelula();
    EXPECT_EQ(um("SELECT Not_FE FROM TbMatricula WHERE Cod_Alu = 2"), "-");
    // A column outside the formula opens nothing.
    vaiPara(*w, 2, "MPO");
    w->AtualizaPopup();
    EXPECT_FALSE(w->MitLancarNota->isEnabled());
    // "NMPE": the popup offers the mark only on its retake column.
    vaiPara(*w, 2, "MPE");
    w->AtualizaPopup();
    EXPECT_FALSE(w->MitLancarNota->isEnabled());
    vaiPara(*w, 2, "NMPE");
    w->AtualizaPopup();
    EXPECT_TRUE(w->MitLancarNota->isEnabled());
    // No absence count yet: the popup's item is off, a double click enters the first one; -5 is ignored.
    vaiPara(*w, 2, "Nº de~Faltas");
    // The popup needs an existing count, whereas EditaCelula, the double click's path, also
    // accepts an empty one; once 3 is stored the popup's item comes on.
    w->AtualizaPopup();
    EXPECT_FALSE(w->MitLancarFalta->isEnabled());
    digita("3");
    w->EditaCelula();
    EXPECT_EQ(um("SELECT Num_Fal FROM TbMatricula WHERE Cod_Alu = 2"), "3");
    w->AtualizaPopup();
    EXPECT_TRUE(w->MitLancarFalta->isEnabled());
    digita("-5");
    w->LancaFalta();
    EXPECT_EQ(um("SELECT Num_Fal FROM TbMatricula WHERE Cod_Alu = 2"), "3");
    // "2ª CH" is stored as "2a.CH"; a closed row refuses a new status.
    w->MudaStatus(QStringLiteral("2ª CH"));
    EXPECT_EQ(um("SELECT Flg_Fec FROM TbMatricula WHERE Cod_Alu = 2"), "2a.CH");
    vaiPara(*w, 1, "FE");
    // Earlier prompts are dropped so that the list compared next holds only this refusal.
    prompts.clear();
    w->MudaStatus("CR");
    EXPECT_EQ(prompts.texts(), QStringList{"Alteração não permitida para status APR."});
    // Clearing a mark.
    vaiPara(*w, 2, "MPE");
    // The Yes answers the confirmation asked by LimpaNota. Student 2 is "2a.CH" by now, no longer
    // "NMPE", so the MPE mark can be changed.
    prompts.answer(ui::Answer::Yes);
    w->LimpaNota();
    EXPECT_EQ(um("SELECT Not_MPE FROM TbMatricula WHERE Cod_Alu = 2"), "-");
}

TEST_F(TFrmOpeCDMTest, AbsencesFromTheAttendanceSheet)
{
    // Set before the window is opened, since the absence panel's visibility is checked right after
    // loading.
    App::instance().session().Flg_Fch = "S";
    matricula(1, 1, 1);
    auto w = abre(1);
    EXPECT_TRUE(w->PnInfFalta->isHidden());
    vaiPara(*w, 1, "Nº de~Faltas");
    // The handler fails the test if it runs at all: with attendance sheets in use, editing the
    // absence cell must not open a dialog.
    prompts.onDialog([](QDialog&) -> int {
        ADD_FAILURE() << "dialog opened";
        return QDialog::Rejected;
    });
    w->EditaCelula();
    w->AtualizaPopup();
    EXPECT_FALSE(w->MitLancarFalta->isEnabled());
}

TEST_F(TFrmOpeCDMTest, ARefusedFormulaShowsTheStoredRows)
{
    // The formula's parser refuses lower-case names. Opening then reports the formula once and
    // still fills the grid with the marks as stored, leaving the average empty.
    sql("UPDATE TbCDM SET Dsc_CDM = '(mpe+fe)/2' WHERE Cod_CDM = 1");
    matricula(1, 1, 1, "Not_MPE = 8, Not_FE = 8");
    auto w = abre(1);
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().value(0).contains("(mpe+fe)/2"));
    EXPECT_EQ(celula(*w, 1, "MPE"), "8,00");
    EXPECT_EQ(celula(*w, 1, "Média~Final"), "");
    vaiPara(*w, 1, "FE");
    digita("9");
    w->EditaCelula();
    // The typed 9 is not stored: without a valid formula the row keeps its FE of 8 and no average.
    EXPECT_EQ(um("SELECT Not_FE, Not_MF FROM TbMatricula"), "8 -");
}

TEST_F(TFrmOpeCDMTest, MarkDialogSumsTheQuestions)
{
    TFrmDigNota d;
    prompts.onDialog([&](QDialog&) {
        // Both separators are accepted: 2.5 + 3 + 1.25 = 6.75. The "x" entered afterwards adds
        // nothing and leaves the total as it was.
        const QStringList q = {"2.5", "3", "1,25"};
        for (int i = 0; i < q.size(); ++i)
            d.StgQuest->setItem(i, 0, new QTableWidgetItem(q.at(i)));
        EXPECT_EQ(d.EdtTotal->text(), "6,75");
        d.StgQuest->setItem(3, 0, new QTableWidgetItem("x"));
        EXPECT_EQ(d.EdtTotal->text(), "6,75");
        d.PanConfere->click();
        return d.result();
    });
    EXPECT_DOUBLE_EQ(d.DigitaNota("Média~Final", 1, 0, true, 0), 6.75);
    // "LIMPAR NOTA" with an empty total is refused.
    prompts.onDialog([&](QDialog&) {
        prompts.answer(ui::Answer::Yes);
        d.PanLimpar->click();
        EXPECT_EQ(prompts.texts().last(), "Total da prova inválido!");
        // The refused clearing leaves the dialog open, so it has to be cancelled here for
        // DigitaNota to return.
        d.BtnCancelar->click();
        return d.result();
    });
    // Cancelling yields -2, and GravaNotaDigitada writes nothing for values below -1; -1 itself
    // would clear the mark.
    EXPECT_DOUBLE_EQ(d.DigitaNota({}, 1, 0, true, 0), -2);
    EXPECT_EQ(d.windowTitle(), "INCLUIR/ALTERAR NOTA");
}

// Marks are typed down the column: Return takes a mark and opens the next question, and typing into a filled
// question replaces its mark.
TEST_F(TFrmOpeCDMTest, MarksAreTypedDownTheColumn)
{
    TFrmDigNota d;
    prompts.onDialog([&](QDialog&) -> int {
        QTableWidget* q = d.StgQuest;
        // The cell's editor: the one the view opened last (closed ones go at the next turn of the event loop).
        const auto editor = [q]() -> QLineEdit* {
            const QList<QLineEdit*> abertos = q->viewport()->findChildren<QLineEdit*>();
            return abertos.isEmpty() ? nullptr : abertos.last();
        };
        // Only the first editor is opened by hand; the one for the second mark has to be opened by
        // the Return key.
        q->setCurrentCell(0, 0);
        q->edit(q->currentIndex());
        for (const char* nota : {"2,5", "3"}) {
            QLineEdit* e = editor();
            if (!e) {
                ADD_FAILURE() << "no editor for " << nota;
                break;
            }
            QTest::keyClicks(e, nota);
            QTest::keyClick(e, Qt::Key_Return);
        }
        // Two Returns from row 0 lead to row 2, and the total is 2,5 + 3.
        EXPECT_EQ(q->currentRow(), 2);
        EXPECT_EQ(d.EdtTotal->text(), "5,50");
        // Row 0 already holds 2,5. Typing "4" has to replace it, not extend it, so the total
        // becomes 4 + 3 = 7.
        q->setCurrentCell(0, 0);
        q->edit(q->currentIndex());
        if (QLineEdit* e = editor()) {
            QTest::keyClicks(e, "4");
            QTest::keyClick(e, Qt::Key_Return);
        }
        EXPECT_EQ(q->item(0, 0) ? q->item(0, 0)->text() : QString(), "4");
        EXPECT_EQ(d.EdtTotal->text(), "7,00");
        d.reject();
        return d.result();
    });
    d.DigitaNota("MPE", 1, 0, true, 0);
}

namespace {
// Joins the first page's texts with '|', so that one search can check neighbouring texts and their
// order. "-" stands for no page model, which is how a refused letter or report shows up.
QString textoDaCarta(const std::optional<report::PageModel>& m) { return m ? m->pages.value(0).texts().join('|') : QString("-"); }
}  // namespace

TEST_F(TFrmOpeCDMTest, LettersFollowTheResponsibleAndTheVerdict)
{
    sql("UPDATE TbAlunos SET Nom_Pai = 'PAI UM', Nom_Mae = 'MAE UM', Nom_Res = 'RESP UM', End_Res = 'RUA A, 1', "
        "Bai_Res = 'CENTRO', Cid_Res = 'NITEROI', UF_Res = 'RJ', CEP_Res = '24000-000' WHERE Cod_Alu = 1");
    // The retake 5 replaces the 4.5, and (5 + 2) / 2 = 3.5 fails the student, as letter 13A
    // requires.
    matricula(1, 1, 1, "Not_MPE = 4.5, Not_NovMPE = 5, Not_FE = 2, Num_Fal = 3");
    auto w = abre(1);
    // The letters are about the student of the current row, so one has to be selected first.
    w->Grade()->setCurrentCell(w->LinhaDoAluno(1), 0);
    const struct {
        const char* res;
        const char* sexoRes;
        const char* nomRes;
        const char* destinatario;
        const char* saudacao;
    } casos[] = {{"P", "", "RESP UM", "PAI UM", "Prezado senhor responsável "},
                 {"M", "", "RESP UM", "MAE UM", "Prezada senhora responsável"},
                 {"O", "M", "RESP UM", "RESP UM", "Prezado senhor responsável "},
                 {"O", "F", "RESP UM", "RESP UM", "Prezada senhora responsável"},
                 {"X", "M", "RESP UM", "RESP UM", "Prezada senhora responsável"},
                 {"X", "M", "", "ANA", "Prezada senhora responsável"}};
    for (const auto& c : casos) {
        // NULLIF stores an empty name as NULL; in the last case that sends the letter to the
        // student, ANA. The window stays open throughout, so each Carta call has to pick up the
        // changed student data itself.
        sql(QString("UPDATE TbAlunos SET Flg_Res = '%1', Flg_SxoRes = '%2', Nom_Res = NULLIF('%3', '') WHERE Cod_Alu = 1")
                .arg(c.res, c.sexoRes, c.nomRes));
        const QString t = textoDaCarta(w->Carta("14R"));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.saudacao))) << c.res << t.toStdString();
        // The leading '|' makes the recipient's name match from the start of its own text. The
        // address is the responsible's in every case.
        EXPECT_TRUE(t.contains(QString("|") + c.destinatario + "|RUA A, 1|CENTRO - NITEROI - RJ|CEP : 24000-000"))
            << c.res << t.toStdString();
        EXPECT_TRUE(t.contains("obteve na prova de meio período a nota 5.")) << t.toStdString();
        EXPECT_TRUE(t.contains("Informamos que a aluna ANA, da turma ADU1.1,")) << t.toStdString();
    }
    sql("UPDATE TbAlunos SET Flg_Res = 'A' WHERE Cod_Alu = 1");
    prompts.clear();
    EXPECT_EQ(textoDaCarta(w->Carta("14R")), "-");
    EXPECT_EQ(prompts.texts(), QStringList{"Esta carta só é impressa quando há responsável pelo aluno."});
    // The failed student's letter: the marks table with the retake's rule, "0" for none.
    const QString t = textoDaCarta(w->Carta("13A"));
    EXPECT_TRUE(t.contains("Prezada aluna ANA")) << t.toStdString();
    EXPECT_TRUE(t.contains("Turma|ADU1.1|MPE|5|MPO|0|FE|2|FO|0|Faltas|3")) << t.toStdString();
    EXPECT_TRUE(t.contains("|ANA|RUA A, 1|")) << t.toStdString();
    // Now (5 + 9) / 2 = 7 approves the student. A new window is opened because the verdict is
    // recomputed on loading.
    sql("UPDATE TbMatricula SET Not_FE = 9 WHERE Cod_Alu = 1");
    auto outra = abre(1);
    outra->Grade()->setCurrentCell(0, 0);
    prompts.clear();
    EXPECT_EQ(textoDaCarta(outra->Carta("13A")), "-");
    EXPECT_EQ(prompts.texts(), QStringList{"Aluno deve estar REPROVADO para imprimir esta carta."});
    EXPECT_TRUE(textoDaCarta(outra->Carta("12A")).contains("CARTA PARA DEPENDENTE DE CURSO DE REVISÃO"));
}

TEST_F(TFrmOpeCDMTest, ReportShowsTheRetakeWhenGreater)
{
    // The larger mark of each pair counts: 7 over 4 for MPE and 8 over 6 for FE, giving 7,50.
    // Marks never entered print as empty texts, while a missing absence count prints as 0.
    matricula(1, 1, 1, "Not_MPE = 4, Not_NovMPE = 7, Not_FE = 8, Not_NovFE = 6");
    matricula(3, 22, 1, "Not_DID = 9");
    auto w = abre(1);
    const std::optional<report::PageModel> cdm = w->RelatorioCDM();
    const QString t = textoDaCarta(cdm);
    EXPECT_TRUE(t.contains("CDM - CÁLCULO DE MÉDIA")) << t.toStdString();
    EXPECT_TRUE(t.contains("Fechamento|1|1|ANA|7,00||8,00||7,50|0|Aprovado|APR")) << t.toStdString();
    EXPECT_EQ(testsupport::textosIlegiveis(*cdm), QStringList());
    // Cleared before the DD window opens, so the final comparison also proves that opening it
    // raised no message.
    prompts.clear();
    auto dd = abre(22);
    EXPECT_EQ(textoDaCarta(dd->RelatorioCDM()), "-");
    dd->Grade()->setCurrentCell(0, 0);
    EXPECT_EQ(textoDaCarta(dd->Carta("12A")), "-");
    EXPECT_EQ(prompts.texts(), (QStringList{"Opção não disponível para cursos do Tessivan.",
                                            "Esta carta não é impressa para esta turma."}));
}
