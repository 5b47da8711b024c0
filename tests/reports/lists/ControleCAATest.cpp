/*
 * Checks the list of flagged enrolments at three levels: the query, the two saving functions and
 * the screen on top of them. The fixture prepares one regular period and one course line so that
 * origin, teacher and year each have a contrasting case. Contact result and teacher's opinion
 * share one row of TbRstControles, which is why the tests read that table back after each kind of
 * save. The screen test edits through scripted dialogs, then changes the data behind the screen to
 * see that it reads again.
 */
#include "core/kit/TFrmDigMemo.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/lists/ControleCAA.h"
#include "reports/lists/TFrmCAA.h"
#include "tests/classes/courseline/LirvaneFixture.h"
#include "tests/support/Recusa.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

using testsupport::recusa;

// 2026/1: ANA (from a test) and BETO (by request) flagged in ADU1.1, CAIO not flagged. The course line: ANA in
// LV1 (teacher ZECA), first instalment paid in 2025; BETO in LV2 (no teacher), no enrolment date.
class ControleCAATest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES "
            "(7, 'JOSE CARLOS', 'ZECA', 'A', 'M', 'RUA A', 'RIO', 'RJ', '20000-000')");
        // Only level 1 gets a teacher; level 2 stays without one, so the order by teacher has both
        // cases to sort.
        sql("UPDATE TbTurmas SET Cod_Pro = 7 WHERE Num_Per = '9999/9' AND Num_Niv = 1");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (3, 'CAIO', 'M', 'CTR', 'A')");
        // Flg_CAA 'S' puts an enrolment on the list, so CAIO's 'N' must keep him off it.
        // Flg_OriCAA gives the origin shown: 'C' reads as CCT and 'E' as the placement by request.
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Flg_CAA, "
            "Flg_OriCAA) VALUES ('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N', 'S', 'C'), "
            "('2026/1', 1, 1, 1, 2, 'CTR', 'MP', 'N', 'S', 'E'), ('2026/1', 1, 1, 1, 3, 'CTR', 'MP', 'N', 'N', NULL), "
            "('9999/9', 50, 1, 1, 1, 'CTR', 'MP', 'N', 'S', 'N'), ('9999/9', 50, 2, 1, 2, 'CTR', 'MP', 'N', 'S', 'M')");
        sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Cod_Bxa, Vlr_Pgt, Dat_Pgt) "
            "VALUES ('9999/9', 1, 50, 1, 1, 1, 1, 1, 10, '2025-11-10')");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', '2026-02-01', '2026-06-30')");
        App::instance().session().Num_PerAtu = "2026/1";
        App::instance().session().sNumPerLV = "9999/9";
    }

    static QString nomes(const QList<listas::LinhaCAA>& linhas)
    {
        QStringList n;
        for (const listas::LinhaCAA& l : linhas)
            n << l.Nom_Alu + "/" + l.Nom_Hor;
        return n.join(", ");
    }

    // A missing Dat_Con makes the comparison with current_date NULL, which is printed as a dash.
    // So "2 - - false Precisa de apoio" means student 2, no result, no date, no user, and an
    // opinion.
    QString registro()
    {
        return linhas("SELECT Cod_Alu, coalesce(Rst_Con, '-'), Dat_Con = current_date, Cod_Usu IS NOT NULL, "
                      "coalesce(Pac_Pro, '-') FROM TbRstControles WHERE Tip_Ctr = 'CAA' ORDER BY Cod_Alu");
    }
};

TEST_F(ControleCAATest, TheFlaggedEnrolmentsOfThePeriodOrTheYear)
{
    db::Connection& c = usuario("CAALER", {"MitCAA"});
    const QList<listas::LinhaCAA> regular = listas::QryMatCAA(c, "2026/1", std::nullopt, false);
    EXPECT_EQ(nomes(regular), "ANA SOUZA/, BETO LIMA/");
    EXPECT_EQ(regular.at(0).Origem, "CCT");
    EXPECT_EQ(regular.at(1).Origem, u"ENQUADRAMENTO POR SOLICITAÇÃO");
    EXPECT_EQ(regular.at(0).Resp, u"O PRÓPRIO");
    EXPECT_EQ(nomes(listas::QryMatCAA(c, "9999/9", 2025, false)), "ANA SOUZA/ZECA");
    EXPECT_EQ(nomes(listas::QryMatCAA(c, "9999/9", 2026, false)), "");
    // BETO has no instalment and so no year of his own; the year 1900 is the one that finds him,
    // and ANA, dated 2025, stays out.
    EXPECT_EQ(nomes(listas::QryMatCAA(c, "9999/9", 1900, true)), "BETO LIMA/");
    sql("UPDATE TbFF SET Dat_Pgt = NULL");  // the creation day of the first instalment: today
    EXPECT_EQ(listas::QryMatCAA(c, "9999/9", QDate::currentDate().year(), false).size(), 1);
    sql("UPDATE TbFF SET Dat_Pgt = '2025-11-10'");
    // By teacher: the class without a teacher first.
    EXPECT_EQ(nomes(listas::QryMatCAA(c, "9999/9", std::nullopt, false)), "ANA SOUZA/ZECA, BETO LIMA/");
    EXPECT_EQ(nomes(listas::QryMatCAA(c, "9999/9", std::nullopt, true)), "BETO LIMA/, ANA SOUZA/ZECA");
}

TEST_F(ControleCAATest, TheContactResultAndTheTeachersOpinionKeepEachOther)
{
    db::Connection& c = usuario("CAAGRV", {"MitCAA"});
    const controles::ChaveMatricula ana{"2026/1", 1, 1, 1, 1};
    const controles::ChaveMatricula beto{"2026/1", 1, 1, 1, 2};
    // An opinion saved before any contact creates the row by itself and leaves result, date and
    // user empty. Those three are filled by GravaResultado, and the second opinion must replace
    // only the text of the first.
    listas::GravaPacPro(c, beto, "Precisa de apoio");
    EXPECT_EQ(registro(), "2 - - false Precisa de apoio");
    controles::GravaResultado(c, beto, "CAA", "Mãe avisada");
    listas::GravaPacPro(c, beto, "Melhorou");
    EXPECT_EQ(registro(), u"2 Mãe avisada true true Melhorou");

    db::Connection& sem = usuario("CAASEM", {"MitCAB"});
    // 42501 is PostgreSQL's code for insufficient privilege: this user holds MitCAB but not
    // MitCAA, so the database itself refuses the write. The next case has the right but names
    // student 9, who has no enrolment. Neither may leave a row, hence the count of one.
    EXPECT_TRUE(recusa([&] { listas::GravaPacPro(sem, ana, "x"); }).startsWith("42501"));
    EXPECT_TRUE(recusa([&] { listas::GravaPacPro(c, {"2026/1", 1, 1, 1, 9}, "x"); })
                    .endsWith(u"Matrícula não encontrada nesta filial."));
    EXPECT_EQ(linhas("SELECT count(*) FROM TbRstControles"), "1");
}

TEST_F(ControleCAATest, TheScreenEditsTheTwoTextsAndReturnsToTheRow)
{
    entraComo(criaUsuario("CAATELA", "SENHA12", {"MitCAA"}));
    TFrmCAA f;
    ASSERT_EQ(f.wwDbgMatCAA->rowCount(), 2);
    EXPECT_FALSE(f.SpeAno->isEnabled());
    QString titulo;
    // The handler answers each dialog that opens from here on: it notes the title, types a text
    // and accepts. The cast to a reference throws if another kind of dialog appears. As titulo
    // starts empty, it also shows that no dialog opened at all.
    prompts.onDialog([&](QDialog& d) {
        titulo = d.windowTitle();
        dynamic_cast<TFrmDigMemo&>(d).MemGenerico->setPlainText("Vai melhorar");
        return int(QDialog::Accepted);
    });
    f.Edita(1, 3);  // neither column: nothing
    EXPECT_TRUE(titulo.isEmpty());
    f.Edita(1, TFrmCAA::kColunaPacPro);
    EXPECT_EQ(titulo, "PARECER DO PROFESSOR");
    EXPECT_EQ(f.wwDbgMatCAA->currentRow(), 1);
    EXPECT_EQ(f.wwDbgMatCAA->item(1, TFrmCAA::kColunaPacPro)->text(), "Vai melhorar");
    f.Edita(1, TFrmCAA::kColunaRstCon);
    EXPECT_EQ(titulo, "RESULTADO DO CONTATO");
    EXPECT_EQ(f.wwDbgMatCAA->item(1, TFrmCAA::kColunaRstCon)->text(), "Vai melhorar");
    EXPECT_FALSE(f.wwDbgMatCAA->item(1, TFrmCAA::kColunaRstCon + 2)->text().isEmpty());  // who made it

    // A cancelled dialog must save nothing: row 0 is ANA, who has no record yet, so a write would
    // raise the count to two.
    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    f.Edita(0, TFrmCAA::kColunaPacPro);
    EXPECT_EQ(linhas("SELECT count(*) FROM TbRstControles"), "1");

    f.RbtLirvane->setChecked(true);
    EXPECT_TRUE(f.SpeAno->isEnabled());
    f.SpeAno->setValue(2025);
    ASSERT_EQ(f.wwDbgMatCAA->rowCount(), 1);
    EXPECT_EQ(f.wwDbgMatCAA->item(0, 0)->text(), "LV1");
    // The flag is removed behind the screen's back, so the table can become empty only if changing
    // the order reads the database again instead of sorting the rows already held.
    sql("UPDATE TbMatricula SET Flg_CAA = 'N' WHERE Num_Per = '9999/9'");
    f.RbtProfessor->setChecked(true);  // read again, in the course line still
    EXPECT_TRUE(f.RbtLirvane->isChecked());
    EXPECT_EQ(f.wwDbgMatCAA->rowCount(), 0);
}
