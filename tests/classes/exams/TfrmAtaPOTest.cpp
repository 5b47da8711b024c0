/*
 * Tests the minutes of the oral exam from the choice dialog through the grid to the stored rows
 * and the printed sheet. Dialogs are answered by handlers queued in prompts, which must be in
 * place before the call that opens the dialog. Marks go in by setting cell texts, which sets off
 * the window's own checks and totals, and closing the window saves them. The layout tests skip the
 * window and examine the page model made by TFrmImpAtaPO::Gera.
 */
#include "classes/exams/TfrmAtaPO.h"
#include "classes/exams/RelatoriosExames.h"
#include "classes/exams/TfrmOpeAtaPO.h"
#include "core/kit/CampoData.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "tests/classes/GradesFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

// ANA (1) and BETO (2) in ADU1 class 1; the minutes of 04/05/2026.
class TfrmAtaPOTest : public GradesTest {
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        matricula(1, 1, 1);
        matricula(2, 1, 1);
        // The right given here is also the key under which the screen is found in ScreenRegistry
        // further down.
        entraComo(criaUsuario("ATA", "SENHA12", {"MitOpeEmiAtaPrvOra"}));
        App::instance().session().Num_PerAtu = "2026/1";
    }

    // The choice dialog answered: class ADU1.1, operate, the type.
    void escolhe(const QString& tipo)
    {
        // The handler runs when the dialog opens, in place of a user. The cast is unchecked, so
        // the next dialog to appear after this call must be the choice dialog. It returns the
        // result that the click on BtnOK left.
        prompts.onDialog([tipo](QDialog& d) {
            auto& e = static_cast<TfrmOpeAtaPO&>(d);
            e.DkcTurma->setCurrentIndex(e.DkcTurma->findText("ADU1.1"));
            e.RbtOperar->setChecked(true);
            (tipo == "1" ? e.RbtTipo1 : tipo == "2" ? e.RbtTipo2 : e.RbtTipo3)->setChecked(true);
            e.findChild<QPushButton*>("BtnOK")->click();
            return d.result();
        });
    }
    std::unique_ptr<TfrmAtaPO> abre(const QString& tipo, const QString& examinador = "PROF A")
    {
        // CreateAta opens the choice dialog itself, so the answer is queued before it. Date and
        // examiner must be filled before ConfirmaData, which complains when the examiner is empty.
        escolhe(tipo);
        std::unique_ptr<TfrmAtaPO> w(TfrmAtaPO::CreateAta(nullptr));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->EdtDatPrv->setText("04/05/2026");
        w->EdtExaminador->setText(examinador);
        w->ConfirmaData();
        return w;
    }
    static void digita(TfrmAtaPO& w, int linha, int coluna, const QString& texto)
    {
        // QTableWidgetItem::setText raises the table's item-changed signal, so the window treats
        // this as typing and may rewrite the cell, as with "7.5" becoming "7,50".
        w.StgAta->item(linha, coluna)->setText(texto);
    }
    static QString texto(TfrmAtaPO& w, int linha, int coluna) { return w.StgAta->item(linha, coluna)->text(); }
};

TEST_F(TfrmAtaPOTest, TotalsAndLimitsOfTheCells)
{
    auto w = abre("2");
    EXPECT_EQ(w->windowTitle(), "APO 2 - ATA DE PROVA ORAL - TIPO 2");
    digita(*w, 0, 3, "80");
    digita(*w, 0, 4, "70");
    // 80 + 70 = 150 is shown at once, but the average waits for the third mark: (80 + 70 + 90) / 3
    // = 80.
    EXPECT_EQ(texto(*w, 0, w->ColunaTotal()), "150,00");
    EXPECT_EQ(texto(*w, 0, w->ColunaMedia()), "");
    digita(*w, 0, 5, "90");
    EXPECT_EQ(texto(*w, 0, w->ColunaMedia()), "80,00");
    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });  // the close offers no other choice
    w->close();
    // In type 2 the first mark column goes to Not_Lei on the student's own row, and the next two
    // become questions 1 and 2 in TbNotPegPO. Student 2, with no marks, still gets a row, its
    // nulls shown as "-".
    EXPECT_EQ(linhas("SELECT Cod_Alu, Not_Lei, Not_Med FROM TbAtaPrvOral ORDER BY Cod_Alu"), "1 80 80 | 2 - -");
    EXPECT_EQ(linhas("SELECT Num_Peg, Not_Peg FROM TbNotPegPO ORDER BY Num_Peg"), "1 70 | 2 90");
    EXPECT_EQ(um("SELECT Nom_Exa FROM TbPrvOral"), "PROF A");

    auto t1 = abre("1");
    prompts.clear();
    // A mark over the limit is reported and its cell emptied, so it can't enter a total. Type 2
    // above took 80 and 90; the limit of 20 belongs to this type.
    digita(*t1, 1, 4, "21");
    EXPECT_EQ(prompts.texts(), QStringList{"Nota não pode ser maior que 20"});
    EXPECT_EQ(texto(*t1, 1, 4), "");
    digita(*t1, 1, 4, "7.5");
    EXPECT_EQ(texto(*t1, 1, 4), "7,50");
    digita(*t1, 1, 5, "x");
    EXPECT_EQ(prompts.texts().last(), "Valor inválido (x)");
}

// The group title stands over the question columns alone, the largest total is shown whole, and the window
// of the area closes with the minutes: a sub-window left behind, maximised, would keep its title in the main
// window's.
TEST_F(TfrmAtaPOTest, TheGridsTitlesAndTotalsAndTheClosedWindow)
{
    QMainWindow principal;
    principal.setWindowTitle("Marvesta");
    auto* area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    principal.resize(1200, 700);
    principal.show();
    escolhe("1");
    const ScreenRegistry::Entry* menu = ScreenRegistry::instance().find("MitOpeEmiAtaPrvOra");
    ASSERT_TRUE(menu && menu->run);
    // The screen is started as the menu would start it, because the behaviour tested here needs a
    // real sub-window inside an MDI area; CreateAta with a null parent has none.
    menu->run(&principal);
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto* w = qobject_cast<TfrmAtaPO*>(area->subWindowList().first()->widget());
    ASSERT_NE(w, nullptr);
    w->EdtDatPrv->setText("04/05/2026");
    w->EdtExaminador->setText("PROF A");
    w->ConfirmaData();

    const QHeaderView* titulos = w->StgAta->horizontalHeader();
    // The label is a child of the header's viewport, so its x and sectionViewportPosition are in
    // the same coordinates. Its width must equal the sum of the question sections, stopping before
    // the total column.
    int largura = 0;
    for (int c = w->PrimeiraPergunta(); c < w->ColunaTotal(); ++c)
        largura += titulos->sectionSize(c);
    EXPECT_EQ(w->LblGrupo->parentWidget(), titulos->viewport());
    EXPECT_EQ(w->LblGrupo->text(), "Pergunta sobre Gravuras");
    EXPECT_EQ(w->LblGrupo->x(), titulos->sectionViewportPosition(w->PrimeiraPergunta()));
    EXPECT_EQ(w->LblGrupo->width(), largura);

    // Nine mark columns at the limit of 20 give 180,00, the widest text the total cell has to
    // hold.
    for (int c = 3; c < w->ColunaTotal(); ++c)
        digita(*w, 0, c, "20");
    EXPECT_EQ(texto(*w, 0, w->ColunaTotal()), "180,00");
    const QRect celula = w->StgAta->visualRect(w->StgAta->model()->index(0, w->ColunaTotal()));
    EXPECT_GT(celula.width(), w->StgAta->fontMetrics().horizontalAdvance("180,00")) << celula.width();

    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->BtnCancelar->click();
    // Queued events are delivered here, so that a close finished through the event loop has taken
    // effect before the area and the main title are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(principal.windowTitle(), "Marvesta");
}

// The type 2 sheet heads its last box "Média" over "Final".
TEST_F(TfrmAtaPOTest, ThePrintedTypeTwoHeadsTheFinalAverage)
{
    // Gera needs just the key and the heading texts. This test stores no minutes for the date, so
    // the boxes come from the enrolled students with no marks in them.
    const report::PageModel m = TFrmImpAtaPO::Gera({"2026/1", 1, 1, 1, "2", QDate(2026, 5, 4)}, "CTR", "ADU1.1", "PROF A");
    ASSERT_FALSE(m.pages.isEmpty());
    const report::Page& p = m.pages.first();
    const report::Item* media = p.find("Média");
    const report::Item* final = p.find("Final");
    const report::Item* total = p.find("Total");
    ASSERT_TRUE(media && final && total);
    EXPECT_EQ(media->band, report::BandKind::ColumnHeader);
    // Equal left edges with a larger top for "Final" mean the two words are stacked in one column,
    // as y grows downwards; that column starts right of where "Total" ends.
    EXPECT_DOUBLE_EQ(media->rect.left(), final->rect.left());
    EXPECT_GT(final->rect.top(), media->rect.top());
    EXPECT_GT(media->rect.left(), total->rect.right());
    // Over the last box of the student's row.
    double ultima = 0;
    for (const report::Item& i : p.items)
        if (i.kind == report::ItemKind::Rect && i.band == report::BandKind::Detail)
            ultima = std::max(ultima, i.rect.left());
    EXPECT_DOUBLE_EQ(media->rect.left(), ultima);
}

// Every type's titles stand in their columns, those of two lines broken as the minutes break them.
TEST_F(TfrmAtaPOTest, EveryTypesTitlesStandInTheirColumns)
{
    for (const char* tipo : {"1", "2", "3"}) {
        const report::PageModel m = TFrmImpAtaPO::Gera({"2026/1", 1, 1, 1, tipo, QDate(2026, 5, 4)}, "CTR", "ADU1.1", "PROF A");
        ASSERT_FALSE(m.pages.isEmpty()) << tipo;
        EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList()) << tipo;
    }
}

TEST_F(TfrmAtaPOTest, AFailedSaveKeepsTheStoredMinutesAndTheWindow)
{
    auto w = abre("3");
    digita(*w, 0, 3, "5");
    digita(*w, 1, 3, "4");
    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    ASSERT_TRUE(w->Grava());
    const QString antes = linhas("SELECT Cod_Alu, Num_Peg, Not_Peg FROM TbNotPegPO ORDER BY 1, 2");
    // In type 3 the first mark column is already question 1, unlike type 2, where it goes to
    // Not_Lei.
    EXPECT_EQ(antes, "1 1 5 | 2 1 4");
    // The last student's row is refused by the server this time.
    sql("CREATE FUNCTION dbo.FnRecusaTeste() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN IF NEW.Cod_Alu = 2 THEN RAISE EXCEPTION 'Recusada.'; END IF; RETURN NEW; END $$");
    // The trigger lets student 1 through and raises on student 2, so the save fails after part of
    // it has been written. The old marks survive only if the whole save is rolled back.
    sql("CREATE TRIGGER TgRecusaTeste BEFORE INSERT ON dbo.TbAtaPrvOral FOR EACH ROW EXECUTE FUNCTION dbo.FnRecusaTeste()");
    digita(*w, 0, 4, "3");
    digita(*w, 1, 4, "2");
    prompts.clear();
    // isVisible is false for a window never shown, so it is shown first; staying visible after
    // close() then means that the close was refused.
    w->show();
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompts.texts().size(), 1);
    // The grid keeps the mark just typed while the tables keep the old ones, so the user can try
    // again without retyping.
    EXPECT_EQ(texto(*w, 1, 4), "2,00");
    EXPECT_EQ(linhas("SELECT Cod_Alu, Num_Peg, Not_Peg FROM TbNotPegPO ORDER BY 1, 2"), antes);
    // Deleting the minutes leaves none stored.
    prompts.answer(ui::Answer::Yes);
    w->Exclui();
    // The two counts are joined as text, so "00" means zero rows in each table. The trigger is
    // still there, but it fires on inserts and does not hinder the deletion.
    EXPECT_EQ(um("SELECT count(*) FROM TbPrvOral") + um("SELECT count(*) FROM TbAtaPrvOral"), "00");
}

TEST_F(TfrmAtaPOTest, ChoiceAndExaminerChecks)
{
    TfrmOpeAtaPO d;
    // All three clicks happen inside one run of the dialog, because each refusal leaves it open.
    // Filling one gap at a time shows the order of the checks: class, operation, type. The final
    // Rejected ends it without a choice.
    prompts.onDialog([&](QDialog&) {
        d.findChild<QPushButton*>("BtnOK")->click();
        d.DkcTurma->setCurrentIndex(0);
        d.findChild<QPushButton*>("BtnOK")->click();
        d.RbtImprimir->setChecked(true);
        d.findChild<QPushButton*>("BtnOK")->click();
        return int(QDialog::Rejected);
    });
    ui::runModal(d);
    EXPECT_EQ(prompts.texts(), (QStringList{"Turma nao informada.", "Operacao nao informada\n(Imprimir ou Operar Ata)",
                                            "Tipo da prova nao informado."}));
    prompts.clear();
    auto w = abre("1", "");
    EXPECT_EQ(prompts.texts(), QStringList{"Por favor escolha o\nExaminador"});
    // The button stays enabled after the refusal, so the examiner can be filled in and the date
    // confirmed again.
    EXPECT_TRUE(w->BtnConfirmaData->isEnabled());
}

TEST_F(TfrmAtaPOTest, PrintedMinutesListTheStudents)
{
    // escolhe can't serve here, as it ticks RbtOperar; this handler asks for printing.
    prompts.onDialog([](QDialog& d) {
        auto& e = static_cast<TfrmOpeAtaPO&>(d);
        e.DkcTurma->setCurrentIndex(e.DkcTurma->findText("ADU1.1"));
        e.RbtImprimir->setChecked(true);
        e.RbtTipo1->setChecked(true);
        e.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
    });
    std::unique_ptr<TfrmAtaPO> w(TfrmAtaPO::CreateAta(nullptr));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->EdtDatPrv->setText("04/05/2026");
    prompts.clear();
    w->ConfirmaData();
    EXPECT_TRUE(prompts.texts().isEmpty());  // no examiner needed to print
    EXPECT_TRUE(w->BtnImprimir->isEnabled());
    const QString t = w->Impressao().pages.value(0).texts().join('|');
    EXPECT_TRUE(t.contains("ATA DE PROVA ORAL - TIPO 1")) << t.toStdString();
    // Joining the texts with "|" makes the match strict: the code and the name must each be a
    // whole text, standing next to each other in reading order.
    EXPECT_TRUE(t.contains("|1|ANA|")) << t.toStdString();
    EXPECT_TRUE(t.contains("|2|BETO|")) << t.toStdString();
}
