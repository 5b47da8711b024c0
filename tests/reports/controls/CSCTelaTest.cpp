/*
 * Drives the two exam screens as a user would, clicking cells and answering the dialogs they open,
 * then compares the grid with the stored record. Dialogs are answered by a handler given to
 * prompts.onDialog before the click, because the click itself opens the dialog; the handler stays
 * in force until replaced. Each test loads its data and signs in before constructing the screen,
 * since the list is already filled when the constructor returns. A cell is therefore checked after
 * the write and the re-read that follows it.
 */
#include "core/data/ServicoFCE.h"
#include "core/kit/TFrmConPro.h"
#include "core/kit/TMyCalendar.h"
#include "reports/controls/TFrmCNC.h"
#include "reports/controls/TFrmCSC.h"
#include "reports/controls/TFrmHoraDlg.h"
#include "reports/controls/TFrmRstConDlg.h"
#include "tests/reports/controls/CSCFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// The date picker answers with the date, or is cancelled when none is given; the date it opened on is kept.
std::function<int(QDialog&)> calendario(const QDate& escolhida, QDate* aberta = nullptr)
{
    // The pointer is captured, not the date, so the caller's variable must outlive the handler.
    // The cast to a reference throws if some other dialog opens, which makes the test fail instead
    // of answering the wrong one.
    return [escolhida, aberta](QDialog& d) {
        auto& c = dynamic_cast<TMyCalendar&>(d);
        // Read before setDataSelecionada below, which would replace the date the picker opened on.
        if (aberta)
            *aberta = c.DataSelecionada();
        if (!escolhida.isValid())
            return int(QDialog::Rejected);
        c.setDataSelecionada(escolhida);
        return int(QDialog::Accepted);
    };
}

QString celula(QTableWidget* g, int linha, int coluna) { return g->item(linha, coluna)->text(); }

}  // namespace

TEST_F(CSCTest, TheSecondCallScreenWritesEachCellAndStaysOnTheRow)
{
    sql("INSERT INTO TbTaxas (Cod_Tax, Dsc_Tax, Vlr_Tax) VALUES (1, 'SEGUNDA CHAMADA', 30)");
    sql("INSERT INTO TbTaxasPagas (Cod_Alu, Cod_Tax, Dat_Pgt, Qtd) VALUES (3, 1, '2026-04-10 09:00', 1)");
    // CAIO has no exam date of his own yet, so this is the date his picker must open on.
    sql("INSERT INTO TbDatPrv2C (Num_Per, Tip_Prv, Dat_Prv) VALUES ('2026/1', 'MPE', '2026-04-20')");
    entraNoPeriodo({"MitCSC"});
    std::unique_ptr<TFrmCSC> f(new TFrmCSC);
    QTableWidget* g = f->GrdAlunos;
    ASSERT_EQ(f->LblQtde->text(), "2");
    EXPECT_EQ(celula(g, 1, TelaCorrecao::ColAluno), "CAIO");
    EXPECT_EQ(celula(g, 1, TelaCorrecao::ColTurma), "ADU2.1");
    EXPECT_EQ(celula(g, 1, TelaCorrecao::ColProfessor), "PROFANA");

    // Making CAIO's row current loads his fees; he is the one student with a payment here.
    g->setCurrentCell(1, 0);
    EXPECT_EQ(f->GrdTaxas->rowCount(), 1);
    EXPECT_EQ(celula(f->GrdTaxas, 0, 0), "SEGUNDA CHAMADA");

    // A cancelled picker writes nothing; it opens on the period's second-call date.
    QDate aberta;
    prompts.onDialog(calendario({}, &aberta));
    f->CelulaClicada(1, TelaCorrecao::ColDatPrv);
    EXPECT_EQ(aberta, QDate(2026, 4, 20));
    EXPECT_EQ(registros(), "");

    prompts.onDialog(calendario(QDate(2026, 4, 22)));
    f->CelulaClicada(1, TelaCorrecao::ColDatPrv);
    // The write is followed by a new read of the list, and the current row must still be CAIO's
    // rather than the first.
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(celula(g, 1, TelaCorrecao::ColDatPrv), "22/04/2026");

    // The time: 25:99 keeps OK disabled, 09:30 is written.
    prompts.onDialog([](QDialog& d) {
        auto& h = dynamic_cast<TFrmHoraDlg&>(d);
        h.EdtHora->setText("25:99");
        EXPECT_FALSE(h.BtnOK->isEnabled());
        h.EdtHora->setText("09:30");
        EXPECT_TRUE(h.BtnOK->isEnabled());
        return int(QDialog::Accepted);
    });
    f->CelulaClicada(1, TelaCorrecao::ColHorPrv);
    EXPECT_EQ(celula(g, 1, TelaCorrecao::ColHorPrv), "09:30");

    // The teacher chosen in the search corrects the exam: his name replaces the class teacher's.
    prompts.onDialog([](QDialog& d) {
        auto& busca = dynamic_cast<TFrmConPro&>(d);
        // The code is taken from position 1 and the name from position 3; the 2 ends up as Cod_Pro
        // in the stored record checked below.
        busca.ObjTelaPro.Valores = {QVariant(), 2, QVariant(), "PROFBIA"};
        busca.Selecionou = true;
        return int(QDialog::Accepted);
    });
    f->CelulaClicada(1, TelaCorrecao::ColProfessor);
    EXPECT_EQ(celula(g, 1, TelaCorrecao::ColProfessor), "PROFBIA");
    EXPECT_EQ(celula(g, 0, TelaCorrecao::ColProfessor), "PROFANA");

    // The room chosen in the cell's lookup is stored at once and shown after the re-read.
    f->CelulaClicada(1, TelaCorrecao::ColSala);
    auto* salas = qobject_cast<QComboBox*>(g->cellWidget(1, TelaCorrecao::ColSala));
    ASSERT_NE(salas, nullptr);
    EXPECT_EQ(salas->objectName(), "wwTbSalas");
    // QComboBox sends activated for a user's choice, not for an index set in code, so the test
    // emits it by hand.
    emit salas->activated(salas->findText("6"));
    EXPECT_EQ(celula(g, 1, TelaCorrecao::ColSala), "6");

    prompts.onDialog([](QDialog& d) {
        dynamic_cast<TFrmRstConDlg&>(d).EdtRstCon->setText("Vem dia 22'; --");
        return int(QDialog::Accepted);
    });
    f->CelulaClicada(1, TelaCorrecao::ColRstCon);
    EXPECT_EQ(celula(g, 1, TelaCorrecao::ColRstCon), "Vem dia 22'; --");
    EXPECT_EQ(g->currentRow(), 1);
    // The teacher's code 2 is followed by "-" because the delivery date was never written, then by
    // room 6. The quote and dashes of the contact text are stored as typed.
    EXPECT_EQ(registros(), "3 MPE 2026-04-22 1900-01-01 09:30 2 - 6 Vem dia 22'; --");

    // The report of the list.
    const report::PageModel m = f->Modelo();
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList t = m.pages.at(0).texts();
    EXPECT_TRUE(t.contains("Prova : MPE - Meio Período Escrita"));
    EXPECT_TRUE(t.contains("Período : 1/2026"));
    EXPECT_TRUE(t.contains("3 - CAIO"));
    EXPECT_TRUE(t.contains("09:30"));
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());

    // Another exam reads again.
    f->RbtFE->setChecked(true);
    EXPECT_EQ(f->LblQtde->text(), "0");
    EXPECT_FALSE(f->BtnImprimir->isEnabled());
}

TEST_F(CSCTest, TheExamSheetOpensOnTheRowsClass)
{
    QStringList aberturas;
    // The service is a shared instance, and this function captures the local aberturas by
    // reference. It must be cleared before the test ends, or a later call would write to a
    // destroyed list.
    ServicoFCE::instance().AbreTurma = [&](QWidget*, const QString& numPer, int cur, int niv, int tur) {
        aberturas << QStringLiteral("%1 %2 %3 %4").arg(numPer).arg(cur).arg(niv).arg(tur);
    };
    entraNoPeriodo({"MitCSC"});
    std::unique_ptr<TFrmCSC> f(new TFrmCSC);
    f->GrdAlunos->setCurrentCell(1, 0);
    f->BtnFCE->click();
    ServicoFCE::instance().AbreTurma = nullptr;
    // Row 1 is CAIO in ADU2.1: period 2026/1, course 1, level 2, class 1.
    EXPECT_EQ(aberturas, QStringList{"2026/1 1 2 1"});
}

TEST_F(CSCTest, TheNewChanceScreenWritesADateOnlyWhenOneWasChosen)
{
    sql("UPDATE TbMatricula SET Flg_Fec = 'NMPE' WHERE Cod_Alu IN (1, 2) AND Sgl_Uni = 'CTR'");
    sql("INSERT INTO TbDatPrv2C (Num_Per, Tip_Prv, Dat_Prv) VALUES ('2026/1', 'NMPE', '2026-06-01')");
    entraNoPeriodo({"MitCNC"});
    std::unique_ptr<TFrmCNC> f(new TFrmCNC);
    QTableWidget* g = f->GrdAlunos;
    ASSERT_EQ(f->LblQtde->text(), "2");
    EXPECT_EQ(g->columnCount(), 7);
    EXPECT_EQ(celula(g, 0, TelaCorrecao::ColDatPrv), "01/06/2026");

    QDate aberta;
    prompts.onDialog(calendario({}, &aberta));
    f->CelulaClicada(1, TelaCorrecao::ColDatPrv);
    f->CelulaClicada(1, TelaCorrecao::ColDatEnt);
    // Both pickers wrote to aberta, so it holds the second one's opening date and just its
    // validity is checked; the exam date's picker is checked alone further down.
    EXPECT_EQ(aberta.isValid(), true);
    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    f->CelulaClicada(1, TelaCorrecao::ColHorPrv);
    // Three cancelled dialogs, for two dates and a time, must not create a record, even though the
    // exam date cell already shows the period's date.
    EXPECT_EQ(registros(), "");

    prompts.onDialog(calendario({}, &aberta));
    f->CelulaClicada(1, TelaCorrecao::ColDatPrv);
    EXPECT_EQ(aberta, QDate(2026, 6, 1));
    prompts.onDialog(calendario(QDate(2026, 6, 5)));
    f->CelulaClicada(1, TelaCorrecao::ColDatEnt);
    // Writing the delivery date creates the record with a null exam date: the displayed 01/06 must
    // not be copied into it, or a later change of the period's date would no longer show.
    EXPECT_EQ(registros(), "2 NMPE - - - 2026-06-05 - -");
    EXPECT_EQ(celula(g, 1, TelaCorrecao::ColDatEnt), "05/06/2026");
    EXPECT_EQ(celula(g, 1, TelaCorrecao::ColDatPrv), "01/06/2026");  // still the period's, not stored
}
