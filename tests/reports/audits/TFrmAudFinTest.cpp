// The financial audit and its forecast, driven through their named widgets as an ordinary user.
#include "core/kit/CampoData.h"
#include "core/session/ScreenRegistry.h"
#include "reports/audits/AnoSpin.h"
#include "reports/audits/TFrmAudFin.h"
#include "reports/audits/TFrmMenRec.h"
#include "tests/reports/audits/AuditsFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

// Drives the audit screen and the forecast as a user would: SetUp signs in with all the rights
// used, and a test builds the screen, changes a selector and reads the list again through
// codigos(). Answers and dialog handlers are queued on prompts before the click that needs them.
// What a close wrote is read from the tables with fichas().
class TFrmAudFinTest : public AuditoriaFinanceiraTest {
protected:
    void SetUp() override
    {
        AuditoriaFinanceiraTest::SetUp();
        entra({"MitAudFin", "MitApgFF", "BtnRelLanSal"});
    }

    void entra(const QStringList& direitos, const QString& nome = "DIRETOR")
    {
        // The session is filled after the sign-in and before a screen is built. A test that signs
        // in again has to give another name, since SetUp has already created the default one.
        entraComo(criaUsuario(nome, "SENHA12", direitos));
        SessionState& s = App::instance().session();
        s.Num_PerAtu = "2026/3";
        s.sNumPerLV = "9999/9";
    }

    static QString codigos(const TFrmAudFin& t)
    {
        // The codes stay in the list's order, so the same call checks both who is listed and how
        // they are sorted; an empty list gives "".
        QStringList c;
        for (const auditoria::AlunoAud& a : t.Alunos())
            c << QString::number(a.Cod_Alu);
        return c.join(' ');
    }
};

TEST_F(TFrmAudFinTest, TheGroupsWindowsAndTypedDates)
{
    TFrmAudFin tela;
    EXPECT_EQ(tela.CbxPeriodo->currentText().trimmed(), "3/2026");
    // Student 11 has the same discount but is missing here, because his exempted instalment puts
    // him in the balance group.
    EXPECT_EQ(codigos(tela), "10");
    EXPECT_EQ(tela.PanNumAlu->text(), " Total de Alunos: 1");
    tela.RbtAluSaldoIsePar->setChecked(true);
    EXPECT_EQ(codigos(tela), "11");
    tela.RbtAluOutros->setChecked(true);
    EXPECT_EQ(codigos(tela), "12");
    // An interval without dates lists nobody; a wrong typed date reads nothing; a right one reads.
    tela.RbtIntervalo->setChecked(true);
    EXPECT_TRUE(tela.PanIntTempo->isEnabled());
    EXPECT_EQ(tela.PanNumAlu->text(), " Total de Alunos: 0");
    const QString dezDiasAtras = um("SELECT to_char(current_date - 10, 'DD/MM/YYYY')");
    tela.wwDlcDatIni->setText("31/02/2026");
    // Setting the text by code does not read the list, so the choice goes to the other option and
    // back to force a reading.
    tela.RbtData->setChecked(true);
    tela.RbtIntervalo->setChecked(true);
    EXPECT_EQ(codigos(tela), "");
    tela.wwDlcDatIni->setText(dezDiasAtras);
    // The signal is sent by hand because setText alone does not count as a chosen date.
    emit tela.wwDlcDatIni->dataEscolhida();
    // The end date is still empty, so the interval is open on that side. Student 10 now stands
    // among the others: the payment of ten days ago is his instalment 1, while his discount sits
    // on the unpaid instalment 4.
    EXPECT_EQ(codigos(tela), "12 10");  // by name
    tela.RbtOrdCod->setChecked(true);
    EXPECT_EQ(codigos(tela), "10 12");
    // A typed wrong date: the date check's message, once, and the list read with it is empty.
    tela.wwDlcDatFim->clear();
    // Typed keys followed by Return pass through the field's own check, unlike setText, which gave
    // no message for the same kind of date above.
    QTest::keyClicks(tela.wwDlcDatFim, "31/02/2026");
    QTest::keyClick(tela.wwDlcDatFim, Qt::Key_Return);
    EXPECT_EQ(prompts.texts(), QStringList{"Data inválida."});
    EXPECT_EQ(codigos(tela), "");
}

TEST_F(TFrmAudFinTest, TheCourseLineTurnsTheCloseOff)
{
    TFrmAudFin tela;
    EXPECT_TRUE(tela.BtnFechar[0]->isEnabled());
    EXPECT_TRUE(tela.BtnRelLanSal->isEnabled());
    // The course line has one fixed period, so the period choice goes off and the "in the period"
    // option is also unticked; otherwise a disabled option would still be the one in force.
    tela.RbtLirvane->setChecked(true);
    EXPECT_FALSE(tela.CbxPeriodo->isEnabled());
    EXPECT_FALSE(tela.RbtnoPeriodo->isEnabled());
    EXPECT_FALSE(tela.RbtnoPeriodo->isChecked());
    EXPECT_FALSE(tela.BtnFechar[0]->isEnabled());
    EXPECT_FALSE(tela.PgcOperacoes->isTabEnabled(2));
    // Going back must restore all of it: the option, the close, the period shown and the list,
    // which is read again.
    tela.RbtRegular->setChecked(true);
    EXPECT_TRUE(tela.RbtnoPeriodo->isChecked());
    EXPECT_TRUE(tela.BtnFechar[0]->isEnabled());
    EXPECT_EQ(tela.CbxPeriodo->currentText().trimmed(), "3/2026");
    EXPECT_EQ(codigos(tela), "10");
}

TEST_F(TFrmAudFinTest, ClosingAGroupAsksFirstAndReadsAgain)
{
    TFrmAudFin tela;
    // The refusal comes first so that the same button can then be accepted on unchanged records.
    prompts.answer(ui::Answer::No);
    tela.BtnFechar[0]->click();
    EXPECT_EQ(fichas(), "10:A 11:A 12:A 13:A");
    EXPECT_EQ(codigos(tela), "10");
    prompts.answer(ui::Answer::Yes);
    tela.BtnFechar[0]->click();
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma a operação?", "Confirma a operação?"}));
    // Just the listed group is closed: 11 and 12 are in other groups, and 13 is in none. The
    // closed student leaves the list because it is read again.
    EXPECT_EQ(fichas(), "10:F 11:A 12:A 13:A");
    EXPECT_EQ(codigos(tela), "");
}

TEST_F(TFrmAudFinTest, WithoutTheRightsTheCloseAndTheReportAreOff)
{
    // A second user, without MitApgFF and BtnRelLanSal; the sign-in replaces the one made by
    // SetUp.
    entra({"MitAudFin"}, "AUDITOR");
    TFrmAudFin tela;
    EXPECT_FALSE(tela.BtnFechar[0]->isEnabled());
    EXPECT_FALSE(tela.BtnRelLanSal->isEnabled());
}

// The history opens on the group's current row; with an empty list, or the search cancelled, nothing opens. A
// stand-in takes the history's registry name: the records belong to an area this program part does not link.
TEST_F(TFrmAudFinTest, TheRecordsOpenOnTheChosenStudent)
{
    ScreenRegistry::instance().add("TFrmHE", OpenMode::Create, [](QWidget* pai) -> QWidget* { return new QDialog(pai); });
    TFrmAudFin tela;
    EXPECT_FALSE(tela.BtnFI->isEnabled());  // not in this program part
    QStringList abertos;
    // The handler notes which dialog opened and the student handed to it as properties, then
    // rejects it so that the click returns.
    prompts.onDialog([&abertos](QDialog& d) {
        abertos << d.metaObject()->className() + QStringLiteral(":") + d.property("CodAluno").toString() + ":"
                       + d.property("NomAluno").toString();
        return int(QDialog::Rejected);
    });
    tela.RbtSelGrp[2]->setChecked(true);
    tela.BtnHE->click();
    EXPECT_EQ(abertos, QStringList{"QDialog:10:MARIA DA SILVA"});
    // An interval without dates empties the group's list, so there is no current row and the count
    // of dialogs stays at 1.
    tela.RbtIntervalo->setChecked(true);
    tela.BtnHE->click();
    EXPECT_EQ(abertos.size(), 1);
    tela.RbtSelLivre[2]->setChecked(true);
    tela.BtnHE->click();  // the search, cancelled
    EXPECT_EQ(abertos.size(), 2);
    // Just the search was opened, with no student set on it. Had the history followed the rejected
    // search, there would be three entries.
    EXPECT_EQ(abertos.last(), "TFrmConAlu::");
}

TEST_F(TFrmAudFinTest, TheReturnedInstalmentsReport)
{
    // A return date on one paid instalment is enough to bring the student into the report, with
    // the reason as its text.
    sql("UPDATE TbFF SET Dat_Dvl = current_date, Dsc_MotDvl = 'DESISTÊNCIA' "
        "WHERE Cod_Alu = 10 AND Num_Par = 1");
    TFrmAudFin tela;
    const auto modelo = tela.RelatorioDevolucoes();
    ASSERT_TRUE(modelo && !modelo->isEmpty());
    const QStringList textos = modelo->pages.first().texts();
    EXPECT_TRUE(textos.contains("ALUNOS COM PARCELAS DEVOLVIDAS"));
    EXPECT_TRUE(textos.contains("Período: 3/2026"));
    EXPECT_TRUE(textos.contains("DESISTÊNCIA"));
    EXPECT_TRUE(textos.contains("Marvesta"));
}

TEST_F(TFrmAudFinTest, TheForecastWithFewerThanThreePeriods)
{
    sql("UPDATE TbMatricula SET Flg_Mat = 'MP'");
    // The plan is changed in the instalments and in the enrolment alike. The period has no plan 5,
    // so these four instalments have no amount and must show up in the warning, not as zeros in
    // the sums.
    sql("UPDATE TbFF SET Pla_Pgto = 5 WHERE Cod_Alu = 13");
    sql("UPDATE TbMatricula SET Pla_Pgto = 5 WHERE Cod_Alu = 13");
    TFrmMenRec previsao(false, "2026/3");
    EXPECT_EQ(previsao.EdtPeriodo[0]->text(), "3/2026");
    EXPECT_EQ(previsao.EdtPeriodo[1]->text(), "");
    EXPECT_FALSE(previsao.SpeAno->isEnabled());
    EXPECT_FALSE(previsao.BtnImprimir->isEnabled());
    prompts.answer(ui::Answer::No);
    EXPECT_FALSE(previsao.Calcular());
    EXPECT_FALSE(previsao.BtnImprimir->isEnabled());
    prompts.answer(ui::Answer::Yes);
    ASSERT_TRUE(previsao.Calcular());
    // Three paid first instalments overdue; eight open ones to fall due and 11's exempt one at 0,00; 13's four have
    // no price.
    EXPECT_EQ(previsao.PanVencidas[0]->text(), "750,00");
    // Eight times 250.00: instalments 2 to 4 of students 10 and 12, and 2 and 4 of student 11.
    EXPECT_EQ(previsao.PanVencer[0]->text(), "2.000,00");
    EXPECT_EQ(previsao.PanTotGerTotal->text(), "2.750,00");
    // A slot without a period stays blank, so it is not mistaken for a period with nothing to
    // receive.
    EXPECT_EQ(previsao.PanTotal[1]->text(), "");
    EXPECT_EQ(previsao.LblSemValor->text(), "Valores incompletos: 4 parcela(s) sem valor calculado.");
    EXPECT_TRUE(previsao.BtnImprimir->isEnabled());

    const QuadroPrevisao q = previsao.Quadro();
    const report::PageModel modelo = TFrmImMenRec(q);
    ASSERT_EQ(modelo.pages.size(), 1);
    const QStringList textos = modelo.pages.first().texts();
    int celulas = 0;
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 6; ++c)
            celulas += textos.contains(q.celulas[r][c] + ' ') ? 1 : 0;
    // Twelve rows by six columns. Equal texts satisfy each other here, so this shows that no
    // cell's text is missing from the page, not that each stands in its place.
    EXPECT_EQ(celulas, 72);
    EXPECT_TRUE(textos.contains("MENSALIDADES A RECEBER - CURSOS REGULARES"));
    EXPECT_TRUE(textos.contains(" Período : 3/2026"));
    EXPECT_TRUE(textos.contains("Valores incompletos: 4 parcela(s) sem valor calculado."));
    EXPECT_EQ(testsupport::textosIlegiveis(modelo), QStringList());
}

TEST_F(TFrmAudFinTest, TheForecastOfTheCourseLineTakesThreeYears)
{
    TFrmMenRec previsao(true, "9999/9");
    // The year comes from the server's clock, so it is not tied to the date of the machine running
    // the test.
    const int ano = um("SELECT extract(year FROM current_date)::int").toInt();
    EXPECT_TRUE(previsao.SpeAno->isEnabled());
    EXPECT_EQ(previsao.LblPerAno[0]->text(), "Ano");
    EXPECT_EQ(previsao.EdtPeriodo[0]->text(), QString::number(ano - 1));
    EXPECT_EQ(previsao.EdtPeriodo[2]->text(), QString::number(ano + 1));
    // The text goes into the spin box's inner editor, as when someone is halfway through typing a
    // year; the three years must not jump before it is complete.
    previsao.SpeAno->findChild<QLineEdit*>()->setText("203");  // three digits: nothing changes
    EXPECT_EQ(previsao.EdtPeriodo[0]->text(), QString::number(ano - 1));
    // The chosen year is the middle one of the three, so ano + 2 makes the first slot ano + 1.
    previsao.SpeAno->setValue(ano + 2);
    EXPECT_EQ(previsao.EdtPeriodo[0]->text(), QString::number(ano + 1));
}
