/*
 * Tests the ZIZOV attendance and marks lists and the yearly balance at two levels: first the
 * listas functions on a database connection, then the Qt screens built on them. The first fixture
 * seeds one class in the source tables. GeraRelZIZOV and GeraRelZIZOVBal fill the report tables
 * from those, and the Qry functions and screens read the report back. A report has to be generated
 * before it is queried, and changes made with sql afterwards show only after the next generation.
 * The screen fixture reuses the same rows and adds the periods and a signed-in user.
 */
#include "core/kit/TFrmDigFaltas.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "reports/lists/RelatoriosZIZOV.h"
#include "reports/lists/TFrmRelZIZOV.h"
#include "tests/classes/courseline/LirvaneFixture.h"
#include "tests/support/Recusa.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <tuple>

using testsupport::recusa;

// Period 2026/1: ANA (paid by the company) and BETO (paid by himself) authorised and enrolled in ADU1.1, CAIO
// enrolled without authorisation; three lessons given, ANA missed two.
class ZIZOVTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (3, 'CAIO', 'M', 'CTR', 'A')");
        // CAIO has marks and a result here but gets no TbZizovAM row below, so he would turn up if
        // the report were built from enrolments alone. BETO's null marks check the opposite case,
        // an authorised student without figures.
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Not_MPE, "
            "Not_MF, Flg_Apr) VALUES ('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N', 8.5, 7, 'A'), "
            "('2026/1', 1, 1, 1, 2, 'CTR', 'MP', 'N', NULL, NULL, NULL), ('2026/1', 1, 1, 1, 3, 'CTR', 'MP', 'N', 1, 1, 'R')");
        // Flg_Pgt decides which list a student falls in: 'S' is read by the company-paid list and
        // 'A' by the student-paid one.
        sql("INSERT INTO TbZizovAM (Num_Per, Cod_AM, Cod_Cur, Num_Niv, Sgl_Uni, Cod_Alu, Nom_Alu, Flg_Pgt) VALUES "
            "('2026/1', 1, 1, 1, 'CTR', 1, 'ANA SOUZA', 'S'), ('2026/1', 2, 1, 1, 'CTR', 2, 'BETO LIMA', 'A')");
        sql("INSERT INTO TbAulasDadas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul) VALUES "
            "('2026/1', 1, 1, 1, '2026-03-02'), ('2026/1', 1, 1, 1, '2026-03-04'), ('2026/1', 1, 1, 1, '2026-03-09')");
        sql("INSERT INTO TbFaltaAlu (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Aul) VALUES "
            "('2026/1', 1, 1, 1, 1, '2026-03-02'), ('2026/1', 1, 1, 1, 1, '2026-03-09')");
        // This instalment serves two expectations: its date becomes ANA's Dat_Mat in the report,
        // and its 100.10 is the first part of the balance total. BETO has no payment, so his date
        // stays null.
        sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Cod_Bxa, Vlr_Pgt, Dat_Pgt) "
            "VALUES ('2026/1', 1, 1, 1, 1, 1, 1, 1, 100.10, '2026-02-10')");
    }

    // Creates the user on the first call and returns the same connection afterwards, so a test can
    // call it repeatedly without creating ZIZOV twice. The pointer only remembers an object that
    // usuario handed out by reference; nothing here deletes it.
    db::Connection& zizov()
    {
        if (!zizov_)
            zizov_ = &usuario("ZIZOV", {"MitEmiZizov"});
        return *zizov_;
    }

    QString relatorio()
    {
        // The column order fixes how the expected strings read: code, name, absences, two marks,
        // result, date, payer. A null comes out as "-" and rows are joined by " | ", so ORDER BY
        // is needed for a stable text.
        return linhas("SELECT Cod_Alu, Nom_Alu, Num_Fal, Not_MPE, Not_MF, Flg_Apr, Dat_Mat, Flg_Pgt FROM TbRelZIZOV "
                      "ORDER BY Cod_Alu");
    }

private:
    db::Connection* zizov_ = nullptr;
};

TEST_F(ZIZOVTest, TheReportRowsComeFromTheAuthorisedEnrolments)
{
    listas::GeraRelZIZOV(zizov(), "2026/1");
    EXPECT_EQ(relatorio(), "1 ANA SOUZA 2 8.5 7 A 2026-02-10 S | 2 BETO LIMA 0 - - - - A");
    EXPECT_EQ(linhas("SELECT count(*) FROM TbRelZIZOVAulasDadas"), "3");

    // With "S" only ANA is returned, although the generated table holds both students. The row is
    // kept because the later calls take it to identify the student and the class.
    const QList<listas::LinhaZIZOV> pagosSX = listas::QryRelZIZOV(zizov(), "2026/1", "S");
    ASSERT_EQ(pagosSX.size(), 1);
    EXPECT_EQ(pagosSX.at(0).Turma, "ADU1.1");
    EXPECT_EQ(pagosSX.at(0).Situacao, "APROVADO");
    QStringList presencas;
    // One entry comes back per lesson given, not per absence: three lessons with absences on 2 and
    // 9 March give N, S, N.
    for (const listas::PresencaZIZOV& p : listas::QryRelZIZOVFalt(zizov(), "2026/1", pagosSX.at(0)))
        presencas << p.Dat_Aul.toString("dd/MM") + (p.Compareceu ? " S" : " N");
    EXPECT_EQ(presencas.join(", "), "02/03 N, 04/03 S, 09/03 N");

    // The screen's figure stays; the marks, lessons and absences follow the class.
    listas::AltFaltasZIZOV(zizov(), "2026/1", pagosSX.at(0), 5);
    // Three source changes before the second generation: the final mark 7 becomes 9, one of two
    // absences goes, and BETO loses his authorisation. ANA's count must still read 5, the figure
    // stored through AltFaltasZIZOV, although one absence is left, while BETO's row disappears.
    sql("UPDATE TbMatricula SET Not_MF = 9 WHERE Cod_Alu = 1");
    sql("DELETE FROM TbFaltaAlu WHERE Dat_Aul = '2026-03-02'");
    sql("DELETE FROM TbZizovAM WHERE Cod_Alu = 2");
    listas::GeraRelZIZOV(zizov(), "2026/1");
    EXPECT_EQ(relatorio(), "1 ANA SOUZA 5 8.5 9 A 2026-02-10 S");
    EXPECT_EQ(linhas("SELECT count(*) FROM TbRelZIZOVFaltaAlu"), "1");
}

TEST_F(ZIZOVTest, TheAbsenceDialogsResults)
{
    listas::GeraRelZIZOV(zizov(), "2026/1");
    // The row is copied by value because the list it comes from is a temporary that is gone at the
    // end of this statement.
    const listas::LinhaZIZOV ana = listas::QryRelZIZOV(zizov(), "2026/1", "S").at(0);
    // The cases depend on their order. Zero is stored as a real count, -1 clears the count to
    // null, 7 is stored, and -2 changes nothing, so it must still find the 7 of the case before
    // it.
    for (const auto& [resultado, esperado] : std::initializer_list<std::pair<int, QString>>{
             {0, "0"}, {-1, "-"}, {7, "7"}, {-2, "7"}}) {
        listas::AltFaltasZIZOV(zizov(), "2026/1", ana, resultado);
        EXPECT_EQ(linhas("SELECT Num_Fal FROM TbRelZIZOV WHERE Cod_Alu = 1"), esperado) << resultado;
    }
}

TEST_F(ZIZOVTest, OnlyTheReportsRightWrites)
{
    db::Connection& sem = usuario("ZIZSEM", {"MitCAA"});
    // 42501 is PostgreSQL's SQLSTATE for insufficient privilege. Checking the start of the text
    // proves that the database refused the call, not that it failed for some other reason.
    EXPECT_TRUE(recusa([&] { listas::GeraRelZIZOV(sem, "2026/1"); }).startsWith("42501"));
    EXPECT_TRUE(recusa([&] { listas::GeraRelZIZOVBal(sem, 2026); }).startsWith("42501"));
    // Even the user holding the right may not insert into the balance table directly; the same
    // user fills it through GeraRelZIZOVBal in the balance test.
    EXPECT_TRUE(recusa([&] {
                    db::Query(zizov(), "INSERT INTO TbRelZIZOVBalanco (Sgl_Uni, Num_Per, Cod_Idi, Vlr_Tot) "
                                       "VALUES ('CTR', '2026/1', 'I', 1)").exec();
                }).startsWith("42501"));
    EXPECT_EQ(linhas("SELECT (SELECT count(*) FROM TbRelZIZOV) + (SELECT count(*) FROM TbRelZIZOVBalanco)"), "0");
}

TEST_F(ZIZOVTest, TheBalanceSumsTheDesksWriteOffsPerPeriodAndLanguage)
{
    // Sets up a second course in language 'E' with its own class, enrolment and authorisation in
    // 2026/3, so that the balance has to keep both languages and periods apart.
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
        "(2, 'E', 'ESP', 'ESPANHOL', 'A', 'R', 2)");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (2, 1, 1, 'E1', 'A', 'ESP1')");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
        "VALUES ('2026/3', 2, 1, 1, '35', 'CTR', 30, 30)");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
        "('2026/3', 2, 1, 1, 2, 'CTR', 'MP', 'N')");
    sql("INSERT INTO TbZizovAM (Num_Per, Cod_AM, Cod_Cur, Num_Niv, Sgl_Uni, Cod_Alu, Flg_Pgt) VALUES "
        "('2026/3', 1, 2, 1, 'CTR', 2, 'S')");
    // Desk, exempt (2), bank (3), and the unauthorised student's instalment.
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Cod_Bxa, Vlr_Pgt) VALUES "
        "('2026/1', 1, 1, 1, 1, 1, 2, 1, 0.20), ('2026/1', 1, 1, 1, 1, 1, 3, 2, 50), "
        "('2026/1', 1, 1, 1, 1, 1, 4, 3, 60), ('2026/1', 3, 1, 1, 1, 1, 1, 1, 70), "
        "('2026/3', 2, 2, 1, 1, 1, 1, 1, 33.33)");
    // A leftover row for 2026/2, a period without payments. It must survive the refused year 1000,
    // which is why one row is counted then, and be gone after 2026 is generated.
    sql("INSERT INTO TbRelZIZOVBalanco (Sgl_Uni, Num_Per, Cod_Idi, Vlr_Tot) VALUES ('CTR', '2026/2', 'I', 9)");

    for (const char* ano : {"1000", "abc", "10000", " "})
        EXPECT_FALSE(listas::AnoBalanco(ano).has_value()) << ano;
    listas::GeraRelZIZOVBal(zizov(), 1000);  // the server refuses it as well
    EXPECT_EQ(linhas("SELECT count(*) FROM TbRelZIZOVBalanco"), "1");

    // Dereferencing the optional is valid only because "2026" is a year AnoBalanco accepts; the
    // four texts above give an empty one.
    listas::GeraRelZIZOVBal(zizov(), *listas::AnoBalanco("2026"));
    // 2026/1 adds up to 100.10 + 0.20 = 100.30. The 50, the 60 and CAIO's 70 stay out, as their
    // write-off code or missing authorisation excludes them.
    EXPECT_EQ(linhas("SELECT Num_Per, Cod_Idi, Vlr_Tot, Dat_UltAtz IS NOT NULL "
                     "FROM TbRelZIZOVBalanco ORDER BY Num_Per"),
              "2026/1 I 100.30 true | 2026/3 E 33.33 true");
    const listas::BalancoZIZOV b = listas::QryConsRelZIZOVBal(zizov(), "2026");
    EXPECT_FALSE(b.vazio);
    EXPECT_TRUE(b.Dat_UltAtz.isValid());
    // The first index of totais is the language and the second the period within the year, so
    // [1][2] is language 'E' in 2026/3. Comparing whole cents avoids rounding.
    EXPECT_EQ(b.totais[0][0]->cents(), 10030);
    EXPECT_EQ(b.totais[1][2]->cents(), 3333);
    EXPECT_FALSE(b.totais[0][1].has_value());  // no revenue: blank
    EXPECT_FALSE(b.totais[2][0].has_value());
    EXPECT_TRUE(listas::QryConsRelZIZOVBal(zizov(), "").vazio);
}

// The screens, as a user holding the reports' right: the list written at show, the attendance of the current
// student, the absence dialog's results and the balance panels.
class ZIZOVTelasTest : public ZIZOVTest {
protected:
    // The rows must exist before a screen is built, because the screens fill their lists on
    // construction. Num_PerAtu decides which period the combo opens on.
    void SetUp() override
    {
        ZIZOVTest::SetUp();
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', '2026-02-01', '2026-06-30'), "
            "('2026/2', '2026-08-01', '2026-11-30')");
        entraComo(criaUsuario("ZIZTELA", "SENHA12", {"MitEmiZizov"}));
        App::instance().session().Num_PerAtu = "2026/1";
    }
};

TEST_F(ZIZOVTelasTest, TheCompanyPaidListAndItsAbsenceCount)
{
    TFrmConsRelZIZOVPgtSX f;
    EXPECT_EQ(f.CbxNumPer->currentText().trimmed(), "1/2026");
    EXPECT_EQ(f.CbxNumPer->count(), 2);  // the current period and the later ones
    ASSERT_EQ(f.GrdLista->rowCount(), 1);
    EXPECT_EQ(f.GrdLista->item(0, 1)->text(), "ANA SOUZA");
    EXPECT_EQ(f.GrdLista->item(0, 4)->text(), "2");
    EXPECT_EQ(f.GrdLista->item(0, 10)->text(), "APROVADO");
    ASSERT_EQ(f.GrdFrequencia->rowCount(), 3);
    // Row 1 is the lesson of 4 March, which ANA attended, and row 2 that of 9 March, which she
    // missed.
    EXPECT_EQ(f.GrdFrequencia->item(1, 1)->checkState(), Qt::Checked);
    EXPECT_EQ(f.GrdFrequencia->item(2, 1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(f.BtnImprimir->isEnabled());

    // Each case starts from what the last one left: 4 is accepted, 9 is cancelled and so leaves 4,
    // -1 blanks the cell, and 0 shows as a figure rather than a blank.
    for (const auto& [digitado, aceito, mostrado] : std::initializer_list<std::tuple<QString, bool, QString>>{
             {"4", true, "4"}, {"9", false, "4"}, {"-1", true, ""}, {"0", true, "0"}}) {
        // The handler has to be in place before AlteraFaltas opens the dialog, since it supplies
        // the answer. The values are captured under new names because a lambda cannot capture
        // structured bindings before C++20.
        prompts.onDialog([&, d = digitado, a = aceito](QDialog& dlg) {
            auto& faltas = dynamic_cast<TFrmDigFaltas&>(dlg);
            faltas.EdtNumFal->setText(d);
            return int(a ? QDialog::Accepted : QDialog::Rejected);
        });
        f.AlteraFaltas();
        EXPECT_EQ(f.GrdLista->item(0, 4)->text(), mostrado) << digitado.toStdString();
        EXPECT_EQ(f.GrdLista->currentRow(), 0);
    }
    EXPECT_TRUE(prompts.texts().isEmpty());

    const std::optional<report::PageModel> m = f.ModeloImpressao();
    ASSERT_TRUE(m.has_value());
    const QStringList t = m->pages.at(0).texts();
    EXPECT_TRUE(t.contains(u"RELATÓRIO DE FREQUÊNCIA E NOTAS - ALUNOS ZIZOV - PAGOS PELO ZIZOV"));
    // The printed attendance follows the lessons, not the typed count: the last case stored 0
    // absences, yet two lessons still print as missed.
    EXPECT_EQ(t.count("Faltou"), 2);
    EXPECT_EQ(t.count("Compareceu"), 1);

    f.CbxNumPer->setCurrentIndex(1);  // 2026/2: nothing authorised
    EXPECT_EQ(f.GrdLista->rowCount(), 0);
    EXPECT_FALSE(f.BtnImprimir->isEnabled());
}

TEST_F(ZIZOVTelasTest, TheStudentPaidListReadsAgainOnAPeriodChange)
{
    TFrmConsRelZIZOVPgtAlu f;
    ASSERT_EQ(f.GrdLista->rowCount(), 1);
    EXPECT_EQ(f.GrdLista->item(0, 1)->text(), "BETO LIMA");
    // These rows are inserted while the screen is already open, so CAIO can appear only if the
    // period change reads the database again.
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
        "VALUES ('2026/2', 1, 1, 1, '24', 'CTR', 30, 30)");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
        "('2026/2', 1, 1, 1, 3, 'CTR', 'MP', 'N')");
    sql("INSERT INTO TbZizovAM (Num_Per, Cod_AM, Cod_Cur, Num_Niv, Sgl_Uni, Cod_Alu, Flg_Pgt) VALUES "
        "('2026/2', 1, 1, 1, 'CTR', 3, 'A')");
    f.CbxNumPer->setCurrentIndex(1);
    ASSERT_EQ(f.GrdLista->rowCount(), 1);
    EXPECT_EQ(f.GrdLista->item(0, 1)->text(), "CAIO");
    EXPECT_TRUE(f.ModeloImpressao()->pages.at(0).texts().contains("CAIO"));
}

TEST_F(ZIZOVTelasTest, TheBalancePanels)
{
    TFrmConsZIZOVBal f;
    EXPECT_FALSE(f.BtnImprimir->isEnabled());
    for (const char* ano : {"abc", "1000"}) {
        f.EdtAno->setText(ano);
        f.BtnConfPMC->click();
    }
    EXPECT_EQ(prompts.texts(), QStringList{"Ano inválido."});
    EXPECT_EQ(linhas("SELECT count(*) FROM TbRelZIZOVBalanco"), "0");

    f.EdtAno->setText("2026");
    f.BtnConfPMC->click();
    // Only the fixture's 100.10 exists in this test. Amounts carry a trailing space, and a
    // language and period without revenue shows a single space instead of 0,00.
    EXPECT_EQ(f.PanTot[0][0]->text(), "100,10 ");
    EXPECT_EQ(f.PanTot[0][1]->text(), " ");
    EXPECT_EQ(f.PanTot[1][0]->text(), " ");
    EXPECT_FALSE(f.EdtDatUltAtz->text().isEmpty());
    EXPECT_TRUE(f.BtnImprimir->isEnabled());
    const QStringList t = f.ModeloImpressao()->pages.at(0).texts();
    EXPECT_TRUE(t.contains("100,10")) << t.join('#').toStdString();
    EXPECT_TRUE(t.contains(u"Total Português"));
}

TEST_F(ZIZOVTelasTest, TheHubOpensEachReport)
{
    TFrmEmiRelZIZOV hub;
    QStringList abertas;
    // One handler answers all three dialogs. It rejects each at once so that click() returns, and
    // the recorded titles follow the order of the clicks.
    prompts.onDialog([&](QDialog& d) {
        abertas << d.windowTitle();
        return int(QDialog::Rejected);
    });
    for (QPushButton* b : {hub.BtnPgtSX, hub.BtnPgtAlu, hub.BtnBalanco})
        b->click();
    EXPECT_EQ(abertas, (QStringList{u"RELATÓRIO DE FREQUÊNCIA E NOTAS - ALUNOS ZIZOV - PAGOS PELO ZIZOV"_qs,
                                    u"RELATÓRIO DE FREQUÊNCIA E NOTAS - ALUNOS ZIZOV - PAGOS PELO ALUNO"_qs,
                                    u"RELATÓRIO ZIZOV PARA BALANCO"_qs}));
}
