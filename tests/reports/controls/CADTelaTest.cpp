/*
 * Drives the debtor control's form as a user would, then checks its grids, prompts, printed page,
 * letters and open-debt dialog against the students CADTest inserts. The form is opened through
 * abre(), which fills the session the form reads. ScriptedPrompts collects the messages and stands
 * in for modal dialogs, so a handler or answer has to be set before the action that needs it.
 * Expected dates are counted from the database's today, as the fixture's due dates are.
 */
#include "core/kit/CampoData.h"
#include "core/kit/TFrmDigMemo.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/ui/Prompts.h"
#include "reports/controls/TFrmCAD.h"
#include "reports/controls/TFrmImCrtE8A.h"
#include "reports/controls/TFrmMenDev.h"
#include "tests/support/PaginaLegivel.h"
#include "tests/reports/controls/CADFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Reads the text of one column from top to bottom, so a comparison checks the row order as well as
// the contents. Each row needs an item in that column, since item() gives null for an unset cell.
QStringList coluna(const QTableWidget* g, int c)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->item(r, c)->text();
    return out;
}

// The enrolment-lock preparation as the registry gives it, standing in for the enrolment area's screen: keeps
// what the debtor control handed over.
QVariantMap entregueAoTM;

class TelaTM : public QWidget {
public:
    explicit TelaTM(QWidget* parent) : QWidget(parent) {}
    void showEvent(QShowEvent*) override
    {
        // The constructor receives only the parent, so the properties are read when the widget is
        // shown, after the opener has set them. The copy lives outside the widget, so the test
        // does not need a pointer to the screen.
        entregueAoTM = {{"Periodo", property("Periodo")}, {"CodAluno", property("CodAluno")},
                        {"NomAluno", property("NomAluno")}};
    }
};

// The initialiser runs before main, so the screen is registered by the time a test clicks the
// button that opens it.
const bool telaTM = ScreenRegistry::instance().add(
    QStringLiteral("MitMT"), OpenMode::Child, [](QWidget* p) -> QWidget* { return new TelaTM(p); }, "TFrmTM");

}  // namespace

class CADTelaTest : public CADTest {
protected:
    // The user and the session's periods are set before the form is built, because the tests find
    // its period and lists filled as soon as it exists.
    std::unique_ptr<TFrmCAD> abre()
    {
        entraComo(criaUsuario("CADTELA", "SENHA12", {"MitCADAluDev"}));
        App::instance().session().Num_PerAtu = "2026/1";
        App::instance().session().sNumPerLV = "9999/9";
        return std::unique_ptr<TFrmCAD>(new TFrmCAD);
    }
};

TEST_F(CADTelaTest, TheListTheInstalmentsAndTheModes)
{
    ui::ScriptedPrompts prompts;
    auto f = abre();
    EXPECT_EQ(f->CbxPeriodo->currentText().trimmed(), "1/2026");
    EXPECT_EQ(f->EdtData->text(), hoje().toString("dd/MM/yyyy"));
    // FABI is absent because her only open instalment is discounted at 100 %.
    EXPECT_EQ(coluna(f->GrdAlunos, 1), QStringList({"ANA SOUZA", "BETO LIMA", "CAIO", "DORA", "EDU"}));
    EXPECT_EQ(f->LblQtde->text(), "5");
    bool legenda = false;
    for (const QLabel* l : f->findChildren<QLabel*>())
        legenda = legenda || l->text() == u"Qtde. de registros apresentados:";
    EXPECT_TRUE(legenda);
    // Clicking the checked course radio keeps it checked (the selection's radios deeper in the window are apart).
    f->RbtRegular->click();
    EXPECT_TRUE(f->RbtRegular->isChecked());
    EXPECT_FALSE(f->RbtLirvane->isChecked());
    EXPECT_EQ(coluna(f->GrdParcelas, 0), QStringList({"1/4", "2/4", "3/4"}));
    EXPECT_EQ(f->GrdAlunos->item(0, 3)->text(), "MARIA SOUZA");
    f->GrdAlunos->setCurrentCell(1, 0);
    // Of BETO's five instalments, 1 is paid, 3 is fully discounted and 4 falls due 40 days from
    // now, which leaves 2 and 21.
    EXPECT_EQ(coluna(f->GrdParcelas, 0), QStringList({"2/4", "21/4"}));
    EXPECT_TRUE(f->PanCalcular->isEnabled());

    f->RbtPorTurma->click();  // no class chosen: nothing listed, and the report asks for one
    EXPECT_EQ(f->GrdAlunos->rowCount(), 0);
    EXPECT_FALSE(f->BtnFF->isEnabled());
    EXPECT_FALSE(f->ModeloImpressao());
    f->EscolheTurma({"2026/1", 1, 3, 1, 0}, "ADU3.1");
    EXPECT_EQ(coluna(f->GrdAlunos, 1), QStringList({"DORA"}));
    f->RbtPorAluno->click();
    EXPECT_TRUE(f->EdtTurma->text().isEmpty());
    EXPECT_FALSE(f->ModeloImpressao());
    f->EscolheAluno(3, "CAIO");
    EXPECT_EQ(coluna(f->GrdAlunos, 1), QStringList({"CAIO"}));
    // CAIO's instalment is due after the limit of today, yet it is listed because it is the first
    // one.
    EXPECT_EQ(coluna(f->GrdParcelas, 1), QStringList({hoje().addDays(30).toString("dd/MM/yyyy")}));

    f->RbtGeral->click();
    // The five rows of the general list stay on screen: the invalid date brings a message and
    // leaves the previous result alone.
    f->EdtData->setText("31/02/2026");  // a date that does not exist reads nothing
    EXPECT_EQ(f->GrdAlunos->rowCount(), 5);
    f->EdtData->setText("");  // blank: the list is closed; the report and the open debt ask for the date
    EXPECT_EQ(f->GrdAlunos->rowCount(), 0);
    EXPECT_FALSE(f->ModeloImpressao());
    f->CalculaValorDevido();
    // The messages follow the steps above: report without a class, report without a student,
    // impossible date, report with a blank date, open debt with a blank date. Emptying the lists
    // adds no message of its own.
    EXPECT_EQ(prompts.texts(), QStringList({QStringLiteral("Selecione uma turma."), QStringLiteral("Selecione um aluno."),
                                            QStringLiteral("Data inválida."),
                                            QStringLiteral("Informe a data para comparação."),
                                            QStringLiteral("Indique a data de limite.")}));

    f->RbtLirvane->setChecked(true);
    EXPECT_EQ(f->LblData->text(), u"Do início do curso até");
    EXPECT_FALSE(f->RbtPorTurma->isEnabled());
}

// A contact recorded from the list is the connected user's, and the list comes back to the same student.
TEST_F(CADTelaTest, AContactResultReturnsToTheRow)
{
    ui::ScriptedPrompts prompts;
    auto f = abre();
    prompts.onDialog([](QDialog& d) {
        dynamic_cast<TFrmDigMemo&>(d).MemGenerico->setPlainText("PROMETEU PAGAR");
        return int(QDialog::Accepted);
    });
    f->CelulaClicada(3, 1);  // another column: nothing
    EXPECT_EQ(um("SELECT count(*) FROM TbRstControles"), "0");
    // Row 3 is DORA, code 4, counting from zero in name order. A row other than the first is used
    // so that a reload falling back to the top would be noticed.
    f->GrdAlunos->setCurrentCell(3, 0);
    f->CelulaClicada(3, TFrmCAD::kColunaResultado);
    EXPECT_EQ(um("SELECT Tip_Ctr, Cod_Alu, Rst_Con, left(U.Nom_Usu, 7) FROM TbRstControles R JOIN TbUsuarios U USING (Cod_Usu)"),
              "CAD 4 PROMETEU PAGAR CADTELA");
    EXPECT_EQ(f->GrdAlunos->currentRow(), 3);
    EXPECT_EQ(f->GrdAlunos->item(3, TFrmCAD::kColunaResultado)->text(), "PROMETEU PAGAR");
    EXPECT_EQ(coluna(f->GrdParcelas, 0), QStringList({"2/4"}));
}

TEST_F(CADTelaTest, TheReportPrintsEachStudentOnce)
{
    ui::ScriptedPrompts prompts;
    auto f = abre();
    const std::optional<report::PageModel> m = f->ModeloImpressao();
    ASSERT_TRUE(m);
    const QStringList t = m->pages.at(0).texts();
    const QString junto = t.join('#');
    EXPECT_TRUE(t.contains("CAD - CONTROLE DE ALUNOS DEVEDORES - LISTAGEM GERAL")) << junto.toStdString();
    EXPECT_TRUE(t.contains(u"Período : 1/2026"));
    // Students are counted, not printed lines: the five have eight instalments between them (ANA
    // 3, BETO 2, and one each for CAIO, DORA and EDU).
    EXPECT_TRUE(t.contains("Quantidade de devedores: 5"));
    EXPECT_EQ(t.count("ANA SOUZA"), 1);
    EXPECT_EQ(t.count("BETO LIMA"), 1);
    EXPECT_TRUE(t.contains(u"Na matrícula"));
    EXPECT_TRUE(t.contains("21/4"));
    EXPECT_EQ(testsupport::textosIlegiveis(*m), QStringList());
}

// The letter goes to the student for 'A', else to the father, the mother or the named responsible, in the
// reader's gender; another code is the feminine salutation, addressed to the student.
TEST_F(CADTelaTest, TheLetterForEachResponsibleParty)
{
    abreSessaoFilial();
    // Father, mother and named responsible get different names, so the name found in the letter
    // tells which one was picked. The loop then changes only Flg_Res.
    sql("UPDATE TbAlunos SET Nom_Pai = 'JOSE LIMA', Nom_Mae = 'RITA LIMA', Nom_Res = 'TIO PAULO', Flg_SxoRes = 'M', "
        "End_Res = 'RUA A, 1', CEP_Res = '01000-000' WHERE Cod_Alu = 2");
    struct Caso {
        QString res, destinatario, saudacao, dificuldade;
    };
    // With 'O' the masculine wording agrees with Flg_SxoRes 'M'. With 'X' the text is feminine
    // although that field is still 'M', and the name looked for is again TIO PAULO.
    const Caso casos[] = {
        {"A", "BETO LIMA", "Caro aluno BETO LIMA", "Se está em alguma dificuldade momentânea, venha conversar comigo."},
        {"P", "JOSE LIMA", "Prezado senhor responsável pelo aluno BETO LIMA",
         "Se o senhor está em alguma dificuldade momentânea, venha conversar comigo."},
        {"M", "RITA LIMA", "Prezada senhora responsável pelo aluno BETO LIMA",
         "Se a senhora está em alguma dificuldade momentânea, venha conversar comigo."},
        {"O", "TIO PAULO", "Prezado senhor responsável pelo aluno BETO LIMA",
         "Se o senhor está em alguma dificuldade momentânea, venha conversar comigo."},
        {"X", "TIO PAULO", "Prezada senhora responsável pelo aluno BETO LIMA",
         "Se a senhora está em alguma dificuldade momentânea, venha conversar comigo."}};
    for (const Caso& c : casos) {
        sql(QStringLiteral("UPDATE TbAlunos SET Flg_Res = '%1' WHERE Cod_Alu = 2").arg(c.res));
        const std::string res = c.res.toStdString();
        const QStringList t = TFrmImCrtE8A::Gera(2, "ADU1.1", false).pages.at(0).texts();
        const QString junto = t.join('#');
        EXPECT_TRUE(t.contains(c.destinatario)) << res << junto.toStdString();
        EXPECT_TRUE(t.contains(c.saudacao)) << res << junto.toStdString();
        EXPECT_TRUE(t.contains(c.dificuldade)) << res;
        EXPECT_TRUE(junto.contains(u"da turma ADU1.1 ainda não foi paga")) << res;
        // Comparing both sides checks the absence too: the feminine word must be missing for 'A',
        // 'P' and 'O'.
        EXPECT_EQ(junto.contains("ofendida"), res == "M" || res == "X") << res;
    }
    // The fixture gives ANA her mother as responsible, so 'A' is set here to have the letter speak
    // to her directly. The last argument of Gera, now true, turns "da turma" into "do nível".
    sql("UPDATE TbAlunos SET Flg_Res = 'A' WHERE Cod_Alu = 1");
    const QString ana = TFrmImCrtE8A::Gera(1, "LV1", true).pages.at(0).texts().join('#');
    EXPECT_TRUE(ana.contains("Cara aluna ANA SOUZA"));
    EXPECT_TRUE(ana.contains(u"do nível LV1"));
    EXPECT_TRUE(ana.contains("ofendida"));
    EXPECT_TRUE(TFrmImCrtE8A::Gera(99, "X", false).pages.isEmpty());
}

TEST_F(CADTelaTest, LockPreparationAndTheOpenDebt)
{
    ui::ScriptedPrompts prompts;
    auto f = abre();
    f->GrdAlunos->setCurrentCell(1, 0);
    f->PanTrancar->click();
    EXPECT_EQ(entregueAoTM, (QVariantMap{{"Periodo", "2026/1"}, {"CodAluno", 2}, {"NomAluno", "BETO LIMA"}}));
    EXPECT_EQ(f->GrdAlunos->currentRow(), 1);

    // This answer serves the first question only. The second call asks again and goes on to the
    // dialog, whose handler is set in between.
    prompts.answer(ui::Answer::Cancel);
    f->CalculaValorDevido();  // cancelled: nothing shown
    QStringList grade, falhas;
    QString incompletos;
    // The texts are copied inside the handler, while the dialog exists, and checked after the call
    // returns.
    prompts.onDialog([&](QDialog& d) {
        auto& r = dynamic_cast<TFrmMenDev&>(d);
        for (int i = 0; i < r.GrdMenDev->rowCount(); ++i)
            grade << r.GrdMenDev->item(i, 0)->text() + ' ' + r.GrdMenDev->item(i, 1)->text() + ' ' +
                         r.GrdMenDev->item(i, 2)->text();
        // isVisibleTo asks whether the label would show if the dialog did, so the check works even
        // when the dialog itself is not on screen.
        incompletos = r.LblIncompletos->isVisibleTo(&r) ? r.LblIncompletos->text() : QString();
        for (int i = 0; i < r.LstFalhas->count(); ++i)
            falhas << r.LstFalhas->item(i)->text();
        return int(QDialog::Accepted);
    });
    f->CalculaValorDevido();
    const QString pergunta = QStringLiteral("Esta operação pode levar alguns minutos.\nConfirma a operação?");
    EXPECT_EQ(prompts.texts(), QStringList({pergunta, pergunta}));
    // A full instalment is 600.00 / 4 = 150.00. At 45 days late it gains the 2 % fine and 1 % for
    // one whole month: 150.00 x 1.03 = 154.50. Number 2 adds ANA's half instalment, 75.00 x 1.03 =
    // 77.25, giving 231.75. Number 3 stays at 150.00 because its fine was released. The total is
    // 150.00 + 231.75 + 150.00 + 154.50 = 686.25.
    EXPECT_EQ(grade, QStringList({"1 150,00 1", "2 231,75 2", "3 150,00 1", "21 154,50 1", "Total : 686,25 5"}));
    EXPECT_EQ(incompletos, u"Valores incompletos: 1 parcela(s) sem valor calculado.");
    // This is DORA's instalment: the fixture prices level 1 only, and her class is of level 3. It
    // is reported here and left out of the total.
    EXPECT_EQ(falhas, QStringList({QStringLiteral("1 - 3 - 1 - 4 - 4 - Preço do nível não encontrado para o período.")}));
}
