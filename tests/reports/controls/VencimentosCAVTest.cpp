/*
 * Checks the due-date control at three depths: the queries that list payment plans and their
 * students, the screen that shows them, and the report model built from the same rows. SetUp adds
 * plans, students and enrolments to what the base fixture leaves, and each test adds only the rows
 * its own case needs. The query tests read through a user connection that cav() makes. The screen
 * tests log in and fill the session first, then build the form, because the form takes its
 * starting period from the session.
 */
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/ui/Prompts.h"
#include "reports/controls/TFrmCAV.h"
#include "reports/controls/TFrmEscolhaImpressao.h"
#include "reports/controls/TFrmImCAV.h"
#include "reports/controls/VencimentosCAV.h"
#include "tests/classes/courseline/LirvaneFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

// Period 2026/1 with plans 4 (regular; standard dates on the 10th from March, alternative 1 on the 15th) and 5
// (extra activity); students 1 and 2 in ADU1.1 on plan 4 with their instalments, student 3 transferred on plan 5,
// student 4 of another branch on plan 4.
class VencimentosCAVTest : public LirvaneTest {
protected:
    // The base fixture runs first: the update below changes due dates already in the table, and
    // two of the enrolments refer to students 1 and 2, who are not inserted here.
    void SetUp() override
    {
        LirvaneTest::SetUp();
        // Plan 4 exists in both periods, so a query that ignored the period would return three
        // plans instead of two. The 2025/2 plan has no enrolment and serves the empty cases.
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/1', 4, 0, 'R'), "
            "('2026/1', 5, 2.5, 'E'), ('2025/2', 4, 0, 'RVE')");
        // Instalment 2 gets the base date and each later one a month more: number 4 falls on 10
        // May, or on 15 May in alternative 1.
        sql("UPDATE TbDatVen SET Dat_Ven = DATE '2026-03-10' + (Num_Par - 2) * interval '1 month', "
            "Dat_Alt1 = DATE '2026-03-15' + (Num_Par - 2) * interval '1 month' WHERE Num_Per = '2026/1'");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (3, 'CAIO', 'M', 'CTR', 'A'), "
            "(4, 'DORA', 'F', 'OUT', 'A')");
        // Flg_DatVen picks the scheme shown: PA reads PADRÃO, A1 reads ALTERNATIVO 1, and the
        // unknown XX gives an empty text. BETO is inserted before ANA, so the order the tests
        // expect cannot come from insertion order.
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, "
            "Pla_Pgto, Flg_DatVen) VALUES ('2026/1', 1, 1, 1, 2, 'CTR', 'PM', 'N', 4, 'A1'), "
            "('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N', 4, 'PA'), ('2026/1', 1, 1, 1, 3, 'CTR', 'TR', 'N', 5, 'XX'), "
            "('2026/1', 1, 1, 1, 4, 'OUT', 'MP', 'N', 4, 'PA')");
    }

    // An ordinary user holding the control's right, made once per test.
    db::Connection& cav()
    {
        if (!cav_)
            cav_ = &usuario("CAVUSR", {"MitCAV"});
        return *cav_;
    }

    // Joins a row into one string, so a single comparison covers six fields. An empty field leaves
    // two bars together, as in "CAIO||Transferido para Outra Unidade".
    static QString linha(const controles::AlunoCAV& a)
    {
        return QStringList{QString::number(a.Pla_Pgto), a.SGL_TUR, a.Nom_Alu, a.Vencto, a.Status, a.Dat_Venctos}.join('|');
    }

private:
    // Null until the first cav() call. googletest builds a new fixture object for each test, so
    // the pointer never carries over from one test to another; this class does not delete what it
    // points to.
    db::Connection* cav_ = nullptr;
};

TEST_F(VencimentosCAVTest, TheKindsOfCourseOfAPlan)
{
    // Each letter adds its own text, joined by a slash, and no letter gives an empty text rather
    // than a stray separator.
    for (const auto& [flag, texto] : std::initializer_list<std::pair<QString, QString>>{
             {"R", "REG"}, {"V", "REV"}, {"E", "ATV. EXTRA"}, {"RVE", "REG/REV/ATV. EXTRA"}, {"VE", "REV/ATV. EXTRA"}, {"", ""}})
        EXPECT_EQ(controles::TipoCurso(flag), texto) << flag.toStdString();
    const QList<controles::PlanoPgto> planos = controles::QryPlanosPagto(cav(), "2026/1");
    // A fatal check, since reading at(1) from a shorter list would be out of range.
    ASSERT_EQ(planos.size(), 2);
    EXPECT_EQ(planos.at(1).Pla_Pgto, 5);
    EXPECT_EQ(planos.at(1).Per_Acr, 2.5);
    EXPECT_EQ(planos.at(1).Flg_TipCur, "E");
}

TEST_F(VencimentosCAVTest, TheStudentsOfAPlanWithTheirDueDates)
{
    sql("UPDATE TbFF SET Dat_Ven = NULL WHERE Cod_Alu = 2");  // dated instalments only: the text alone
    const QList<controles::AlunoCAV> plano4 = controles::QryAlunosCAV(cav(), "2026/1", 4);
    ASSERT_EQ(plano4.size(), 2);  // the other branch's student is not listed
    EXPECT_EQ(linha(plano4.at(0)),
              u"4|ADU1.1|ANA SOUZA|PADRÃO|Matriculado Pleno|Na matrícula ; 10/03/2026 ; 10/04/2026 ; 10/05/2026");
    EXPECT_EQ(linha(plano4.at(1)), u"4|ADU1.1|BETO LIMA|ALTERNATIVO 1|Pré-Matriculado|Na matrícula");
    // Plan 0 stands for all plans of the period: the two students of plan 4 and CAIO of plan 5.
    const QList<controles::AlunoCAV> todos = controles::QryAlunosCAV(cav(), "2026/1", 0);
    ASSERT_EQ(todos.size(), 3);
    // With no instalment row at all the text is empty, while BETO, whose rows remain without
    // dates, still shows "Na matrícula".
    sql("DELETE FROM TbFF WHERE Cod_Alu = 3");
    EXPECT_EQ(linha(controles::QryAlunosCAV(cav(), "2026/1", 5).at(0)),
              u"5|ADU1.1|CAIO||Transferido para Outra Unidade|");  // no instalments: nothing
    EXPECT_TRUE(controles::QryAlunosCAV(cav(), "2025/2", 4).isEmpty());
}

TEST_F(VencimentosCAVTest, ALongListIsCutAt170Characters)
{
    // Instalments 5 to 20 bring the dates to 19. Uncut, the text would be 12 characters for "Na
    // matrícula" plus 19 times 13 for " ; " and a date, 259 in all. A cut at 170 keeps 12 whole
    // dates and two characters of the next separator.
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven) "
        "SELECT '2026/1', 1, 1, 1, 1, 4, p, DATE '2026-03-10' + (p - 2) * interval '1 month' FROM generate_series(5, 20) p");
    const QString lista = controles::QryAlunosCAV(cav(), "2026/1", 4).at(0).Dat_Venctos;
    EXPECT_EQ(lista.size(), 170);
    EXPECT_TRUE(lista.startsWith(u"Na matrícula ; 10/03/2026 ; 10/04/2026 ; 10/05/2026 ; 10/06/2026"));
}

// The screen: the plans of the session's period, the first plan's students; another period and the course line
// (whatever the combo shows) re-read the plans.
TEST_F(VencimentosCAVTest, TheScreenFollowsThePeriodAndTheCourseLine)
{
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/2', '2025-08-01', '2025-12-10'), "
        "('2026/1', '2026-02-01', '2026-06-30')");
    // The course line keeps its plans under a period of their own, which must equal the session's
    // sNumPerLV set below for the screen to find this one.
    sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, iDiaVntLV) VALUES ('9999/9', 6, 0, 12)");
    entraComo(criaUsuario("CAVTELA", "SENHA12", {"MitCAV"}));
    App::instance().session().Num_PerAtu = "2026/1";
    App::instance().session().sNumPerLV = "9999/9";
    std::unique_ptr<TFrmCAV> f(new TFrmCAV);
    EXPECT_EQ(f->CbxPeriodo->currentText().trimmed(), "1/2026");
    ASSERT_EQ(f->GrdPlanos->rowCount(), 2);
    EXPECT_EQ(f->GrdPlanos->item(1, 2)->text(), "ATV. EXTRA");
    EXPECT_EQ(f->GrdAlunos->rowCount(), 2);
    EXPECT_EQ(f->LblQtde->text(), "2");
    // Moving the current row is enough to read the students again; no button is pressed.
    f->GrdPlanos->setCurrentCell(1, 0);
    EXPECT_EQ(f->LblQtde->text(), "1");
    EXPECT_EQ(f->GrdAlunos->item(0, 2)->text(), "CAIO");

    // Matching by the end of the text finds the item even if it is padded on the left.
    f->CbxPeriodo->setCurrentIndex(f->CbxPeriodo->findText("2/2025", Qt::MatchEndsWith));
    ASSERT_EQ(f->GrdPlanos->rowCount(), 1);
    EXPECT_EQ(f->GrdPlanos->item(0, 2)->text(), "REG/REV/ATV. EXTRA");
    EXPECT_EQ(f->LblQtde->text(), "0");

    // The course line ignores the combo, so the combo is disabled, and the third column changes
    // from the kinds of course to the standard due day.
    f->RbtLirvane->setChecked(true);
    EXPECT_FALSE(f->CbxPeriodo->isEnabled());
    ASSERT_EQ(f->GrdPlanos->rowCount(), 1);
    EXPECT_EQ(f->GrdPlanos->horizontalHeaderItem(2)->text(), "Dia Vencto. Padr.");
    EXPECT_EQ(f->GrdPlanos->item(0, 2)->text(), "12");
    // Going back reads the period still chosen in the combo, 2025/2, and not the session's 2026/1.
    f->RbtRegular->setChecked(true);
    EXPECT_TRUE(f->CbxPeriodo->isEnabled());
    EXPECT_EQ(f->Planos().at(0).Num_Per, "2025/2");
}

// "Todos os planos": each plan with its students and its own total, every text whole in its box; the course line
// prints without the period and the due-date scheme.
TEST_F(VencimentosCAVTest, TheReportTotalsEachPlan)
{
    abreSessaoFilial();
    const report::PageModel m = TFrmImCAV(controles::QryAlunosCAV(cav(), "2026/1", 0), "1/2026", false);
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList t = m.pages.at(0).texts();
    const QString junto = t.join('#');
    EXPECT_TRUE(t.contains(u"Período : 1/2026")) << junto.toStdString();
    EXPECT_TRUE(t.contains("CURSOS REGULARES"));
    // QStringList::count compares whole items, so this counts the total labels, one for each plan
    // printed.
    EXPECT_EQ(t.count("Total de alunos no plano de pagamento : "), 2);
    const qsizetype plano4 = t.indexOf("Total de alunos no plano de pagamento : ");
    // The figure is the text item right after its label. The first label belongs to plan 4 and the
    // last to plan 5.
    EXPECT_EQ(t.at(plano4 + 1), "2");
    EXPECT_EQ(t.at(t.lastIndexOf("Total de alunos no plano de pagamento : ") + 1), "1");
    EXPECT_TRUE(t.contains("Aluno : 3 - CAIO"));
    EXPECT_TRUE(t.contains(u"Vencimento : PADRÃO"));
    EXPECT_TRUE(t.contains(u"Na matrícula ; 10/03/2026 ; 10/04/2026 ; 10/05/2026"));
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());

    const QStringList lv = TFrmImCAV(controles::QryAlunosCAV(cav(), "2026/1", 4), "1/2026", true).pages.at(0).texts();
    EXPECT_TRUE(lv.contains("CURSO LIRVANE"));
    // The items are joined because contains on the list looks for an equal item: "Período : "
    // would never equal "Período : 1/2026", and the check would pass even with the period printed.
    EXPECT_FALSE(lv.join('#').contains(u"Período : "));
    EXPECT_FALSE(lv.join('#').contains(u"Vencimento : "));
}

// The print choice: the selected plan prints the listed students, all plans read the period again; an empty
// plan and a plan without students print nothing.
TEST_F(VencimentosCAVTest, ThePrintChoice)
{
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/1', '2025-02-01', '2025-06-30'), "
        "('2026/1', '2026-02-01', '2026-06-30')");
    // Plan 9 has no enrolment and becomes the third row of the grid, index 2.
    sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/1', 9, 0, 'R')");
    entraComo(criaUsuario("CAVIMP", "SENHA12", {"MitCAV"}));
    App::instance().session().Num_PerAtu = "2026/1";
    App::instance().session().sNumPerLV = "9999/9";
    std::unique_ptr<TFrmCAV> f(new TFrmCAV);
    ui::ScriptedPrompts prompts;
    bool todos = false;
    QString plano;
    prompts.onDialog([&](QDialog& d) {
        auto* e = qobject_cast<TFrmEscolhaImpressao*>(&d);
        if (!e)
            return int(QDialog::Rejected);
        plano = e->EdtItem->text();
        (todos ? e->RbtTodos : e->RbtSelecionado)->setChecked(true);
        // The click lets the dialog set its own result, which is returned instead of a fixed
        // Accepted.
        e->BtnOK->click();
        return e->result();
    });
    const auto totais = [](const report::PageModel& m) {
        return m.pages.at(0).texts().count("Total de alunos no plano de pagamento : ");
    };
    std::optional<report::PageModel> m = f->ModeloImpressao();
    ASSERT_TRUE(m);
    // The choice opens with the number of the selected plan already in its box.
    EXPECT_EQ(plano, "4");
    EXPECT_EQ(totais(*m), 1);
    todos = true;
    m = f->ModeloImpressao();
    ASSERT_TRUE(m);
    EXPECT_EQ(totais(*m), 2);
    EXPECT_EQ(f->Alunos().size(), 2);  // the screen keeps its plan

    todos = false;
    f->GrdPlanos->setCurrentCell(2, 0);  // plan 9, nobody
    EXPECT_FALSE(f->ModeloImpressao());
    EXPECT_EQ(prompts.texts().last(), u"Não há alunos no plano selecionado para imprimir.");

    // 2025/1 has no plan, so the grid empties and the refusal differs from the one for a plan
    // without students.
    f->CbxPeriodo->setCurrentIndex(f->CbxPeriodo->findText("1/2025", Qt::MatchEndsWith));  // no plans
    ASSERT_EQ(f->GrdPlanos->rowCount(), 0);
    EXPECT_FALSE(f->ModeloImpressao());
    EXPECT_EQ(prompts.texts().last(), u"Não há plano selecionado.");
}
