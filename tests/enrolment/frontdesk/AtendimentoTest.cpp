/*
 * Walks an enquiry through the front desk: placement, choice of class, prices, information sheet
 * and the hand-over to the enrolment bar. Dialogs open modally inside a click, so a test registers
 * its handler with prompts.onDialog first and clicks afterwards; the handler plays the user and
 * returns the dialog's result. The bar is reached through the shared ServicoBarraMatricula, whose
 * callbacks the fixture points at its own members, so a hand-over ends up in entregas. The
 * screen's public fields and edits show the state kept between steps, and TbLogAtd shows what a
 * placement recorded.
 */
#include "core/data/ServicoBarraMatricula.h"
#include "enrolment/frontdesk/TFrmAtdInf.h"
#include "enrolment/frontdesk/TFrmCriEnq.h"
#include "enrolment/frontdesk/TFrmEnquadra.h"
#include "enrolment/frontdesk/TFrmHorTur.h"
#include "enrolment/frontdesk/TFrmPIAtdInf.h"
#include "enrolment/frontdesk/TFrmTabEnquadra.h"
#include "platform/report/PageModel.h"
#include "tests/enrolment/Balcao.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>

using namespace balcao;

// The front desk on the enrolment fixture, with a level "TN 1" of two classes and the enrolment bar's service
// replaced by a recorder.
class AtendimentoTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'TN 1')");
        // The last day of class lies in 2099 so that the class is not over on the day the tests
        // run.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF, Dat_PriAul, "
            "Dat_UltAul) VALUES ('2026/1', 1, 2, 1, '24', 10, 'CTR', 'RJ', '2026-03-02', '2099-06-30')");
        // Taken by reference: the assignments below have to reach the one shared object that the
        // screen uses.
        auto& barra = ServicoBarraMatricula::instance();
        // Reads the member at the time of the call, so a test can open the bar halfway through.
        barra.Existe = [this] { return barraAberta; };
        barra.Mostra = [this] { ++mostrada; };
        barra.Cria = [this](const ServicoBarraMatricula::Entrega& e) { entregas << e; };
    }
    void TearDown() override
    {
        // The callbacks hold this fixture's address and googletest makes a new fixture for the
        // next test, so leaving them in place would let a later call reach a destroyed object.
        ServicoBarraMatricula::instance() = ServicoBarraMatricula{};
        EnrolmentTest::TearDown();
    }

    // A placement through the 16+ table: the suggestion (or "Outro" with a level) and the criterion.
    void enquadra(TFrmAtdInf& atd, const QString& sugestao, bool porSolicitacao, const QString& outro = {})
    {
        // A placement can bring up two dialogs in turn, the table and the criterion, and both come
        // through this handler. Anything else is shown and returns its result as it stands.
        prompts.onDialog([&](QDialog& d) {
            d.show();
            if (qobject_cast<TFrmEnquadra*>(&d)) {
                enquadra16(d, "ANA", sugestao, outro);
            } else if (qobject_cast<TFrmCriEnq*>(&d)) {
                // The criterion decides the origin: on request leaves FlgCAA "S" and FlgOriCAA
                // "E", the other button leaves "N" and an empty origin.
                clica(d, porSolicitacao ? "RbtEnqSol" : "RbtEnqPELX");
                clica(d, "BtnRetBI");
            }
            return d.result();
        });
        clica(atd, "LblEnqCur");
    }

    // Chooses the first class of the level on screen.
    void escolheTurma(TFrmAtdInf& atd)
    {
        // Stays registered after the click, until another onDialog replaces it.
        prompts.onDialog([](QDialog& d) {
            d.show();
            d.findChild<QTableView*>("DbgHorTur")->selectRow(0);
            d.findChild<QPushButton*>("BtnOK")->click();
            return d.result();
        });
        clica(atd, "LblHorTur");
    }

    // Trims because edits on this screen may be padded with blanks, as the book price is.
    static QString texto(TFrmAtdInf& atd, const char* nome) { return w<QLineEdit>(atd, nome)->text().trimmed(); }

    bool barraAberta = false;
    int mostrada = 0;
    // In order of arrival; the tests check the size before first(), which is undefined on an empty
    // list.
    QList<ServicoBarraMatricula::Entrega> entregas;
};

TEST_F(AtendimentoTest, PlacementLogsAndSetsTheOriginAfresh)
{
    TFrmAtdInf atd;
    atd.show();
    enquadra(atd, "TN 1", true);
    // Joins count and columns into one text: 1, CTR, 2026/1, 1, 2, ANA. A wrong value in any
    // column or a second row changes it.
    EXPECT_EQ(um("SELECT count(*) || Sgl_Uni || Num_Per || Cod_Cur || Num_Niv || Nom_Int FROM TbLogAtd "
                 "GROUP BY Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Nom_Int"),
              "1CTR2026/112ANA");
    EXPECT_EQ(texto(atd, "EdtNivel"), "TN 1");
    EXPECT_EQ(texto(atd, "EdtDatIniAul"), "02/03/2026");
    // Three fields in one comparison: "S", "E" and "N".
    EXPECT_EQ(atd.FlgCAA + atd.FlgOriCAA + atd.TurnoInteresse, "SEN");
    EXPECT_FALSE(atd.Enquadra().isVisible());

    // A later placement by the franchise's criterion drops the request.
    enquadra(atd, "TN 1", false);
    // A repeated placement adds a row to the log and does not replace the earlier one.
    EXPECT_EQ(um("SELECT count(*) FROM TbLogAtd"), "2");
    // The bar between the fields shows which of them is empty.
    EXPECT_EQ(atd.FlgCAA + "|" + atd.FlgOriCAA, "N|");

    // With a class chosen, the hand-over carries the choice and its origin.
    enquadra(atd, "TN 1", true);
    escolheTurma(atd);
    EXPECT_EQ(texto(atd, "EdtHorTur"), "TN 1.1");
    clica(atd, "LblPreMat");
    ASSERT_EQ(entregas.size(), 1);
    const auto& e = entregas.first();
    // "BI" goes with a chosen class; HandOverWithoutClassOrWhileTheBarIsOpen gets "ME" when there
    // is none.
    EXPECT_EQ(e.Modo, "BI");
    EXPECT_EQ(e.NomAlu, "ANA");
    EXPECT_EQ(e.PeriodoInicial, "2026/1");
    // Must hold before the dereferences below, as reading an empty optional is undefined.
    ASSERT_TRUE(e.escolha.has_value());
    EXPECT_EQ(e.escolha->Rotulo, "TN 1.1");
    EXPECT_EQ(QStringLiteral("%1/%2/%3").arg(e.escolha->CodCur).arg(e.escolha->NumNiv).arg(e.escolha->NumTur), "1/2/1");
    EXPECT_EQ(e.escolha->FlgCAA + e.escolha->FlgOriCAA, "SE");

    // LIMPAR starts the next enquiry from nothing.
    clica(atd, "BtnLimpar");
    // FlgCAA goes back to "N", not to empty; the other three are cleared.
    EXPECT_EQ(atd.FlgCAA + "|" + atd.FlgOriCAA + "|" + atd.TurnoInteresse + "|" + texto(atd, "EdtNivel"), "N|||");
}

// The log the information statistic counts: a program user adds to it only with the front desk's right (or the
// classification-test list's), as himself, at the server's clock and in the own branch, and changes nothing in it.
TEST_F(AtendimentoTest, TheLogTakesOnlyTheDesksOwnRowsAsTheyHappen)
{
    // Branch, user and date are deliberately false. The insert is accepted, and the checks below
    // find the true values in their place, while the name FALSO is kept.
    const QString insere = "INSERT INTO TbLogAtd (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Cod_Usu, Nom_Int, Dat_Cri) "
                           "VALUES ('XYZ', '2026/1', 1, 2, 1, 'FALSO', '2020-01-01')";
    // This user has a right, but not one that opens the log, so the refusal comes from the kind of
    // right and not from having none.
    db::Connection& semDireito = sessao(criaUsuario("SEMATD", "SENHA12", {"MitCCR"}));
    EXPECT_THROW(semDireito.execute(insere), db::DbError);
    const QString atendente = criaUsuario("ATD", "SENHA12", {"MitAtdInf"});
    db::Connection& comDireito = sessao(atendente);
    comDireito.execute(insere);
    // Compares the time with a margin of one minute, since the server's clock moves on between
    // insert and check.
    EXPECT_EQ(um("SELECT Sgl_Uni || ' ' || (Cod_Usu = (SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + atendente +
                 "')) || ' ' || (Dat_Cri >= LOCALTIMESTAMP(0) - interval '1 minute') FROM TbLogAtd"),
              "CTR true true");
    for (const char* escrita : {"UPDATE TbLogAtd SET Nom_Int = 'X'", "DELETE FROM TbLogAtd"})
        EXPECT_THROW(comDireito.execute(escrita), db::DbError) << escrita;
    // Still one row with its first name: the refused UPDATE and DELETE left nothing behind.
    EXPECT_EQ(um("SELECT count(*) || Nom_Int FROM TbLogAtd GROUP BY Nom_Int"), "1FALSO");
}

TEST_F(AtendimentoTest, LirvaneLevelFromTheOtherList)
{
    TFrmAtdInf atd;
    atd.show();
    // No suggestion is given, so the helper takes the level from the other list.
    enquadra(atd, {}, true, "LV1");
    EXPECT_TRUE(w<QRadioButton>(atd, "RdbCurLV")->isChecked());
    // The class is filled in by the placement itself; no class dialog is answered in this test.
    EXPECT_EQ(texto(atd, "EdtHorTur"), "LV1.1");
    EXPECT_EQ(texto(atd, "EdtDatIniAul"), "");
    EXPECT_EQ(atd.NumTurma, 1);
    EXPECT_EQ(atd.TurnoInteresse, "");
    // Placement and hand-over both use period 9999/9 for this level, not the 2026/1 of the regular
    // ones.
    EXPECT_EQ(um("SELECT Num_Per FROM TbLogAtd"), "9999/9");
    clica(atd, "LblPreMat");
    ASSERT_EQ(entregas.size(), 1);
    EXPECT_EQ(entregas.first().PeriodoInicial, "9999/9");
    EXPECT_EQ(entregas.first().escolha->Rotulo, "LV1.1");
}

TEST_F(AtendimentoTest, PlacementOfALevelWithoutClassesWarns)
{
    // Removes the classes but keeps the level, so the placement can still find it.
    sql("DELETE FROM TbTurmas WHERE Num_Niv = 2");
    TFrmAtdInf atd;
    atd.show();
    enquadra(atd, "TN 1", true);
    EXPECT_EQ(prompts.texts(), QStringList{"ATENÇÃO ! Não existem turmas cadastradas para este nível."});
    EXPECT_EQ(texto(atd, "EdtNivel"), "TN 1");
    // The warning does not stop the placement: the level is set and the log row written.
    EXPECT_EQ(um("SELECT count(*) FROM TbLogAtd"), "1");
}

TEST_F(AtendimentoTest, HandOverWithoutClassOrWhileTheBarIsOpen)
{
    TFrmAtdInf atd;
    atd.show();
    clica(atd, "LblPreMat");
    ASSERT_EQ(entregas.size(), 1);
    EXPECT_EQ(entregas.first().Modo, "ME");
    EXPECT_FALSE(entregas.first().escolha.has_value());

    // Seen by the next click through the Existe callback; nothing has to be installed again.
    barraAberta = true;
    clica(atd, "LblPreMat");
    // No second delivery: the bar is shown instead and the user told to clear it.
    EXPECT_EQ(entregas.size(), 1);
    EXPECT_EQ(mostrada, 1);
    EXPECT_EQ(prompts.texts(),
              QStringList{"A Barra de Matrícula já está aberta. Limpe-a e clique novamente em FAZER PRÉ-M/M."});
}

TEST_F(AtendimentoTest, HandOverNeedsTheBarService)
{
    // Emptied before the screen is made, so that the screen starts without a service to hand over
    // to.
    ServicoBarraMatricula::instance() = ServicoBarraMatricula{};
    TFrmAtdInf atd;
    atd.show();
    EXPECT_FALSE(w<QPushButton>(atd, "LblPreMat")->isEnabled());
    EXPECT_TRUE(w<QPushButton>(atd, "LblTPM")->isEnabled());
}

TEST_F(AtendimentoTest, ClassWithoutPlaceAndPlanDroppedOnAnotherLevel)
{
    TFrmAtdInf atd;
    atd.show();
    // Changed with the screen already open: the class must be refused on the places it has when
    // chosen.
    sql("UPDATE TbTurmas SET Num_VagDsp = 0 WHERE Num_Niv = 2");
    atd.DefineNivel("TN 1");
    escolheTurma(atd);
    EXPECT_EQ(prompts.texts(), QStringList{"Turma não possui vaga disponível."});
    EXPECT_EQ(texto(atd, "EdtHorTur"), "");

    sql("UPDATE TbTurmas SET Num_VagDsp = 5 WHERE Num_Niv = 2");
    // Set by hand in place of a visit to the fee table. Choosing a class of the level already on
    // screen keeps it.
    atd.PlanoPgto = 5;
    escolheTurma(atd);
    EXPECT_EQ(atd.PlanoPgto, 5);
    atd.DefineNivel("ABC1");
    prompts.onDialog([](QDialog& d) {
        d.show();
        auto* niveis = d.findChild<QComboBox*>("DkcNiveis");
        niveis->setCurrentIndex(niveis->findText("TN 1"));
        // Changing the index from code does not emit the combo's activated signal, so the list is
        // loaded by a direct call before OK.
        static_cast<TFrmHorTur&>(d).CarregaTurmas();
        d.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
    });
    clica(atd, "LblHorTur");
    EXPECT_EQ(texto(atd, "EdtNivel"), "TN 1");
    // The plan belonged to the former level, and its price would not fit the new one.
    EXPECT_EQ(atd.PlanoPgto, 0);
}

TEST_F(AtendimentoTest, InformationSheetOfALevel)
{
    sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/1', 1, 1, 1, '2026-01-01', 1000)");
    // Due dates are counted from today, so the test does not age: the other plans fall due in the
    // coming days, while plan 3 is already a day late.
    sql("UPDATE TbDatVen SET Dat_Ven = current_date + Num_Par WHERE Num_Per = '2026/1' AND Pla_Pgto <> 3");
    sql("UPDATE TbDatVen SET Dat_Ven = current_date - 1 WHERE Num_Per = '2026/1' AND Pla_Pgto = 3");
    TFrmAtdInf atd;
    atd.show();
    atd.DescontoTotal = 10;
    // 1000 in five payments is 200,00, and the discount of 10 brings it to the 180,00 looked for
    // below.
    const report::PageModel ficha = TFrmPIAtdInf::Ficha("1/2026", true, "ABC1", "ABC1 - CURSO ABC", false, "PA", 10);
    EXPECT_EQ(testsupport::textosIlegiveis(ficha), QStringList());
    const QStringList textos = ficha.pages.value(0).texts();
    for (const char* t : {"INFORMAÇÕES SOBRE CURSOS", "TURMAS DISPONÍVEIS", "ABC1.1", "PLANOS DE PAGAMENTO",
                          "Opção em 5 parcela(s)", "Valor da(s) parcela(s):  R$ 180,00  (com desconto promocional)",
                          "Opção em 1 parcela(s)"})
        EXPECT_TRUE(textos.contains(t)) << t;
    // A plan whose second due date is past is left out.
    EXPECT_FALSE(textos.contains("Opção em 3 parcela(s)"));

    // Without a level the selection stays open; a cancelled printer dialog prints nothing.
    int impressoras = 0;
    // The first OK has no level and must leave the selection open; the second, with ABC1, goes on
    // to print. A dialog of another type is taken for the printer's and refused.
    prompts.onDialog([&](QDialog& d) {
        if (auto* selecao = qobject_cast<TFrmPIAtdInf*>(&d)) {
            d.show();
            d.findChild<QPushButton*>("BtnOK")->click();
            auto* niveis = d.findChild<QComboBox*>("DkcNiveis");
            niveis->setCurrentIndex(niveis->findText("ABC1"));
            d.findChild<QPushButton*>("BtnOK")->click();
            return selecao->result();
        }
        ++impressoras;
        return int(QDialog::Rejected);
    });
    clica(atd, "LblImpOpc");
    EXPECT_EQ(prompts.texts(), QStringList{"Selecione um nível."});
    // Exactly one: the OK without a level never got as far as the printer.
    EXPECT_EQ(impressoras, 1);
}

TEST_F(AtendimentoTest, ExamsAndExtraActivitiesOfTheLevelOnScreen)
{
    sql("INSERT INTO TbAtvExtra (Cod_Cur, Txt_AtvExt) VALUES (1, 'CLUBE DE CONVERSAÇÃO')");
    TFrmAtdInf atd;
    atd.show();
    atd.DefineNivel("TN 1");
    QStringList vistos;
    // Serves both screens, telling them apart by the child widget each one has.
    prompts.onDialog([&](QDialog& d) {
        d.show();
        if (auto* g = d.findChild<QTableWidget*>("DbgProvas"))
            for (int r = 0; r < g->rowCount(); ++r)
                vistos << g->item(r, 1)->text();
        if (auto* m = d.findChild<QPlainTextEdit*>("DmeAtvExtra"))
            vistos << m->toPlainText();
        return int(QDialog::Rejected);
    });
    clica(atd, "BtnProvas");
    clica(atd, "LblAtvExtra");
    EXPECT_EQ(vistos, (QStringList{"TN 1", "CLUBE DE CONVERSAÇÃO"}));
    vistos.clear();
    // With no level on screen the exam list is not narrowed, so both levels appear.
    atd.DefineNivel("");
    clica(atd, "BtnProvas");
    EXPECT_EQ(vistos, (QStringList{"ABC1", "TN 1"}));
}

TEST_F(AtendimentoTest, BookPricesOfTheLevelOnScreenHandBackThePriceChosen)
{
    // One book per level, so a missing filter would show up as a second row.
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Sgl_Tip, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
        "('T1', 1, 2, 'CB', 'LIVRO TN', 87.5, 'L', 'N', 'A'), ('A1', 1, 1, 'CB', 'LIVRO ABC', 50, 'L', 'N', 'A')");
    TFrmAtdInf atd;
    atd.show();
    atd.DefineNivel("TN 1");
    // A value no row count can have: if the dialog never opens, the check fails instead of passing
    // for an empty list.
    int linhas = -1;
    prompts.onDialog([&](QDialog& d) {
        d.show();
        auto* g = w<QTableView>(d, "wwDbgPrcProd");
        linhas = g->model()->rowCount();
        // Only the level's books.
        EXPECT_EQ(g->model()->index(0, 0).data().toString(), "TN 1");
        clica(d, "BtnOK");
        return d.result();
    });
    clica(atd, "LblTPL");
    EXPECT_EQ(linhas, 1);
    // Read without texto(), because the two leading blanks are part of what is checked.
    EXPECT_EQ(w<QLineEdit>(atd, "EdtTPL")->text(), "  87,50");

    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    clica(atd, "LblTPL");
    // A cancelled visit leaves the price chosen before.
    EXPECT_EQ(w<QLineEdit>(atd, "EdtTPL")->text(), "  87,50");
}
