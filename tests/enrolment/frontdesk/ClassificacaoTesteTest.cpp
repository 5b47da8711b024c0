/*
 * Follows a classification test from the entry form to the list, back to the placement and on to
 * the enrolment bar, and checks the database's own rules on TbCCT beside the screens. Most tests
 * go through preenche, which fills and confirms the entry form, either inside a dialog handler or
 * on a form the test made itself. A candidate returns to the front desk only if saved in that
 * visit and with a level. The bar's Cria callback is replaced by a recorder for the length of a
 * test.
 */
#include "core/data/ServicoBarraMatricula.h"
#include "core/kit/TFrmConPro.h"
#include "enrolment/frontdesk/TFrmAtdInf.h"
#include "enrolment/frontdesk/TFrmCCT.h"
#include "enrolment/frontdesk/TFrmCadCCT.h"
#include "enrolment/frontdesk/TFrmEnquadra.h"
#include "platform/report/PageModel.h"
#include "tests/enrolment/Balcao.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/PaginaLegivel.h"
#include "tests/support/Recusa.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

class ClassificacaoTesteTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        ServicoBarraMatricula::instance().Cria = [this](const ServicoBarraMatricula::Entrega& e) { entregas << e; };
    }
    void TearDown() override
    {
        // Cria captured this fixture; a fresh service keeps it from being called after the fixture
        // is gone.
        ServicoBarraMatricula::instance() = ServicoBarraMatricula{};
        EnrolmentTest::TearDown();
    }

    // The entry form filled and confirmed; an empty level leaves the candidate unclassified.
    void preenche(QDialog& d, const QString& nome, const QString& nivel, const QString& nota)
    {
        d.show();
        d.findChild<QLineEdit*>("wwDclDatTeste")->setText("10/02/2026");
        d.findChild<QLineEdit*>("MskHorTeste")->setText("14:30");
        d.findChild<QLineEdit*>("EdtNomAluno")->setText(nome);
        auto* niveis = d.findChild<QComboBox*>("DkcNiveis");
        // findText returns -1 for a text that is not in the list, and index -1 clears the combo's
        // choice.
        niveis->setCurrentIndex(niveis->findText(nivel));
        d.findChild<QLineEdit*>("EdtNotTst")->setText(nota);
        // The result stays in the dialog, so handlers return d.result() after this call.
        d.findChild<QPushButton*>("BtnOK")->click();
    }
    static QString celula(TFrmCCT& l, int linha, int coluna)
    {
        return l.findChild<QTableView*>("GrdCCT")->model()->index(linha, coluna).data().toString();
    }

    QList<ServicoBarraMatricula::Entrega> entregas;
};

TEST_F(ClassificacaoTesteTest, MarkStoredAndShownAndTheKeyKept)
{
    TFrmCCT l;
    l.show();
    prompts.onDialog([&](QDialog& d) {
        // The mark is typed with a comma, stored as 7.5 and shown with two decimals as 7,50.
        preenche(d, "LUCAS", "ABC1", "7,5");
        return d.result();
    });
    l.findChild<QPushButton*>("BtnNovo")->click();
    // In SQL, joining a null makes the whole text null, hence the coalesce around the delivery
    // date that is still missing.
    EXPECT_EQ(um("SELECT Not_Tst || '|' || Hor_Tst || '|' || coalesce(Dat_Ent::text, 'null') || Flg_Fez FROM TbCCT"),
              "7.5|14:30:00|nullN");
    EXPECT_EQ(celula(l, 0, 7), "7,50");
    EXPECT_EQ(celula(l, 0, 9), "ABC1");

    // Dat identifies the row, so its text is kept to prove that the change below does not move it.
    const QString momento = um("SELECT Dat::text FROM TbCCT");
    prompts.onDialog([&](QDialog& d) {
        d.show();
        d.findChild<QLineEdit*>("EdtNotTst")->clear();
        // First a delivery before the test of 10/02/2026, which is refused and leaves the form
        // open, then a valid one in the same form.
        d.findChild<QLineEdit*>("wwDclDatEnt")->setText("01/02/2026");
        d.findChild<QPushButton*>("BtnOK")->click();
        d.findChild<QLineEdit*>("wwDclDatEnt")->setText("12/02/2026");
        d.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
    });
    l.findChild<QPushButton*>("BtnAlterar")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Data de Entrega menor que a data do teste"});
    // Same moment and period as before, the cleared mark stored as null and not as zero, and the
    // second delivery date.
    EXPECT_EQ(um("SELECT Dat::text || Num_Per || coalesce(Not_Tst::text, 'null') || Dat_Ent FROM TbCCT"),
              momento + "2026/1null2026-02-12");
}

// The list is written only by a user of its screen (or of the placement that opens it), and a mark keeps the scale of
// the course it classifies for: 10 in a regular course, 100 in the course line; no number is no mark.
TEST_F(ClassificacaoTesteTest, WrittenByItsScreensOnTheirScale)
{
    // %1 takes the course and %2 the mark; the mark is put in as SQL text, so a case can also pass
    // a quoted literal such as 'NaN'.
    const char* inclui = "INSERT INTO TbCCT (Num_Per, Dat, Nom_Alu, Cod_Cur, Num_Niv, Not_Tst) VALUES "
                         "('2026/1', now(), 'LUCAS', %1, 1, %2)";
    // Holds a right to another screen, which must not be enough to write here.
    db::Connection& semDireito = sessao(criaUsuario("CCTSEM", "SENHA12", {"MitOpeCxa"}));
    EXPECT_EQ(testsupport::recusa([&] { semDireito.execute(QString(inclui).arg(1).arg(7)); }),
              testsupport::kSemDireitoCadastro);
    db::Connection& cct = sessao(criaUsuario("CCTCOM", "SENHA12", {"MitCCT"}));
    const struct {
        int curso;
        const char* nota;
        // The start of the expected refusal. 23514 is PostgreSQL's code for a violated check; the
        // first case compares the message too, the others the code alone.
        const char* resposta;
    } casos[] = {{1, "10.5", "23514 Nota fora da escala do curso: de 0 a 10."},
                 {1, "-1", "23514"},
                 {7, "100.5", "23514"},
                 {7, "'NaN'", "23514"},
                 {7, "'Infinity'", "23514"}};
    for (const auto& c : casos)
        EXPECT_TRUE(testsupport::recusa([&] { cct.execute(QString(inclui).arg(c.curso).arg(c.nota)); })
                        .startsWith(c.resposta))
            << c.curso << " " << c.nota;
    EXPECT_EQ(um("SELECT count(*) FROM TbCCT"), "0");
    // 85 would be off the scale of course 1 but is valid in course 7, so the limit does depend on
    // the course.
    cct.execute(QString(inclui).arg(7).arg(85));
    EXPECT_EQ(testsupport::recusa([&] { semDireito.execute("DELETE FROM TbCCT"); }), testsupport::kSemDireitoCadastro);
    EXPECT_EQ(testsupport::recusa([&] { semDireito.execute("UPDATE TbCCT SET Not_Tst = 9"); }),
              testsupport::kSemDireitoCadastro);
    // The mark is unchanged, so neither the DELETE nor the UPDATE got through.
    EXPECT_EQ(um("SELECT Not_Tst FROM TbCCT"), "85");
}

TEST_F(ClassificacaoTesteTest, PlacementGetsBackOnlyTheCandidateSavedNow)
{
    // An older, fully classified candidate: the row that would be handed back by mistake if the
    // selection counted instead of the saving.
    sql("INSERT INTO TbCCT (Num_Per, Dat, Nom_Alu, Cod_Cur, Num_Niv) VALUES ('2026/1', LOCALTIMESTAMP, 'ANTIGO', 1, 1)");
    TFrmAtdInf atd;
    atd.show();
    // One visit to the list from the placement, with row 0 selected; the argument says what is
    // done in the entry form.
    auto abre = [&](std::function<void(QDialog&)> noCadastro) {
        // Copies the action into the handler, which stays registered after abre has returned and
        // its parameter is gone.
        prompts.onDialog([noCadastro](QDialog& d) {
            noCadastro(d);
            return d.result();
        });
        balcao::cctDoEnquadramento(atd, [](TFrmCCT& cct) { cct.findChild<QTableView*>("GrdCCT")->selectRow(0); });
    };
    // A cancelled inclusion with a classified row selected hands back nothing.
    abre([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(atd.findChild<QGroupBox*>("GrbCCTAluno")->isVisibleTo(&atd));
    EXPECT_EQ(atd.findChild<QLineEdit*>("EdtNivel")->text(), "");

    // A candidate saved without a level neither.
    abre([&](QDialog& d) { preenche(d, "SEM NIVEL", "", ""); });
    EXPECT_FALSE(atd.findChild<QGroupBox*>("GrbCCTAluno")->isVisibleTo(&atd));

    abre([&](QDialog& d) { preenche(d, "PAULA", "ABC1", "8"); });
    EXPECT_TRUE(atd.findChild<QGroupBox*>("GrbCCTAluno")->isVisibleTo(&atd));
    EXPECT_EQ(atd.findChild<QLineEdit*>("EdtNomAlu")->text(), "PAULA");
    EXPECT_EQ(atd.findChild<QLineEdit*>("EdtNivel")->text().trimmed(), "ABC1");
    EXPECT_EQ(atd.Enquadra().NomeEstudante(), "PAULA");

    // The hand-over records the test as the origin.
    atd.CodCurso = 1;
    atd.NumNivel = 1;
    atd.NumTurma = 2;
    atd.DefineTurma("ABC1.2");
    atd.findChild<QPushButton*>("LblPreMat")->click();
    ASSERT_EQ(entregas.size(), 1);
    EXPECT_EQ(entregas.first().NomAlu, "PAULA");
    // Origin "C" marks the classification test, where a placement on request leaves "E".
    EXPECT_EQ(entregas.first().escolha->FlgCAA + entregas.first().escolha->FlgOriCAA, "SC");
}

TEST_F(ClassificacaoTesteTest, TeacherSearchFillsTheCorrectorOnlyWhenOneIsChosen)
{
    sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES "
        "(1, 'ANA LIMA', 'ANA L', 'A', 'F', 'R', 'C', 'SP', '1')");
    TFrmCadCCT cad;
    cad.Periodo = "2026/1";
    cad.NumPer = "2026/1";
    cad.show();
    auto* professor = cad.findChild<QLineEdit*>("wwDlcProfessor");
    auto* pesquisa = professor->findChild<QAction*>("ActPesquisaProfessor");
    ASSERT_NE(pesquisa, nullptr);
    // The cancelled search comes first, while the field is still empty; after a choice, an empty
    // field could no longer be expected.
    for (const bool escolhe : {false, true}) {
        prompts.onDialog([&](QDialog& d) {
            auto* conPro = qobject_cast<TFrmConPro*>(&d);
            if (!conPro)
                return int(QDialog::Rejected);
            d.show();
            // Runs the search directly, so that there is a row to select below.
            conPro->Procura();
            if (!escolhe)
                return int(QDialog::Rejected);
            d.findChild<QTableView*>("DbgConPro")->selectRow(0);
            d.findChild<QPushButton*>("BtnOK")->click();
            return d.result();
        });
        pesquisa->trigger();
        // The field takes the short Nom_Hor "ANA L", not the full "ANA LIMA".
        EXPECT_EQ(professor->text(), escolhe ? "ANA L" : "") << escolhe;
    }
    // Here the form is filled directly, without a handler, and the corrector found above must
    // survive until it is saved.
    preenche(cad, "LUCAS", "ABC1", "");
    EXPECT_EQ(um("SELECT Nom_ProSec FROM TbCCT"), "ANA L");
}

TEST_F(ClassificacaoTesteTest, BIWithoutLevelHandsBackNothing)
{
    sql("INSERT INTO TbCCT (Num_Per, Dat, Nom_Alu) VALUES ('2026/1', LOCALTIMESTAMP, 'SEM NIVEL')");
    TFrmAtdInf atd;
    atd.show();
    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    // Built on the placement screen the front desk owns, so a wrong hand-back would show in atd.
    TFrmCCT cct(&atd.Enquadra());
    cct.Modo = "E";
    cct.Periodo = "2026/1";
    cct.show();
    // Lets the events left pending by show() run before a row is selected.
    QApplication::processEvents();
    cct.findChild<QTableView*>("GrdCCT")->selectRow(0);
    cct.findChild<QPushButton*>("BtnBI")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Não há classificação de nível para o aluno selecionado."});
    EXPECT_FALSE(atd.findChild<QGroupBox*>("GrbCCTAluno")->isVisibleTo(&atd));
    // The list closes even though it had nothing to give back.
    EXPECT_FALSE(cct.isVisible());
}

TEST_F(ClassificacaoTesteTest, ListPrintedAsShown)
{
    sql("INSERT INTO TbCCT (Num_Per, Dat, Nom_Alu, Cod_Cur, Num_Niv, Not_Tst, Flg_Fez) VALUES "
        "('2026/1', LOCALTIMESTAMP, 'LUCAS', 1, 1, 7.5, 'S')");
    TFrmCCT l;
    l.show();
    const report::PageModel m = l.Relatorio();
    const QStringList textos = m.pages.value(0).texts();
    // The sheet shows readable forms, not stored ones: Flg_Fez 'S' appears as "Fez", 7.5 as "7,50"
    // and the period as 1/2026.
    for (const char* t : {"Período : 1/2026", "LUCAS", "Fez", "7,50", "ABC1", "Classificado para"})
        EXPECT_TRUE(textos.contains(t)) << t;
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
    // Looks for the title as part of a text, so other words beside it do no harm.
    EXPECT_FALSE(textos.filter("CCT - CONTROLE DE CLASSIFICAÇÃO").isEmpty());
}
