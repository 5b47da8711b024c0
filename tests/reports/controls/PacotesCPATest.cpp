/*
 * Checks the enrolment-package control from its queries up to its screen and printout.
 * QryCPMAlunos gives the students with a package in a period, and QryCPMPacMat gives one student's
 * package lines, or everyone's for student 0, each with its discounted instalment or the reason it
 * has none. TFrmCPM joins the two, loading the lines of whichever student is current. The data
 * deliberately mix lines that can be priced with lines that cannot, because a failing line must
 * neither hide the others nor be shown as zero.
 */
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/controls/PacotesCPA.h"
#include "platform/ui/Prompts.h"
#include "reports/controls/TFrmCPM.h"
#include "reports/controls/TFrmEscolhaImpressao.h"
#include "tests/classes/courseline/LirvaneFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

// Period 2026/1, plan 4, group 1 of the branch: ADU1 at 600.00 (150.00 an instalment), ADU2 at 399.60 (99.90),
// ADU3 without price. Packages are numbered per student: ANA's 1 (ADU1), BETO's 1 (ADU2), CAIO's 1 (ADU3 and a
// line in 2025/2 whose enrolment has no plan).
class PacotesCPATest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
            "(1, 2, 2, 'L2', 'A', 'ADU2'), (1, 3, 3, 'L3', 'A', 'ADU3')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
            "VALUES ('2026/1', 1, 2, 1, '24', 'CTR', 30, 30), ('2026/1', 1, 3, 1, '24', 'CTR', 30, 30), "
            "('2025/2', 1, 1, 1, '24', 'CTR', 30, 30)");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 1, '2026-01-01', 600.00), ('2026/1', 1, 1, 2, '2026-01-01', 399.60)");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/1', 4, 0, 'R')");
        // Counts months from instalment 2: it falls due on 10/03/2026, instalment 3 on 10/04/2026
        // and so on. The first is shown as "Na matrícula" instead of a date.
        sql("UPDATE TbDatVen SET Dat_Ven = DATE '2026-03-10' + (Num_Par - 2) * interval '1 month' "
            "WHERE Num_Per = '2026/1'");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (3, 'CAIO', 'M', 'CTR', 'A')");
        // The null plan in CAIO's 2025/2 enrolment is what leaves that line without a value; his
        // 2026/1 line has a plan but level 3 has no price. The 'A' in Flg_Apr is what appears as
        // APROVADO.
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Pla_Pgto, "
            "Flg_Apr) VALUES ('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N', 4, NULL), "
            "('2026/1', 1, 2, 1, 2, 'CTR', 'MP', 'N', 4, NULL), ('2026/1', 1, 3, 1, 3, 'CTR', 'PM', 'N', 4, NULL), "
            "('2025/2', 1, 1, 1, 3, 'CTR', 'MP', 'N', NULL, 'A')");
        sql("UPDATE TbFF SET Per_Des = 10 WHERE Num_Per = '2026/1'");
        // The four rows share Cod_Pac 1, so a package is identified by the code together with the
        // student. CAIO's two rows are one package spanning two periods.
        sql("INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto, "
            "Dat_Cri) VALUES (1, '2026/1', 1, 1, 1, 1, 1, '2026-01-01', 4, '2026-01-05'), "
            "(1, '2026/1', 1, 2, 1, 2, 1, '2026-01-01', 4, '2026-01-06'), "
            "(1, '2026/1', 1, 3, 1, 3, 1, '2026-01-01', 4, '2026-01-07'), "
            "(1, '2025/2', 1, 1, 1, 3, 1, '2025-08-01', 4, '2025-08-01')");
    }

    db::Connection& cpa()
    {
        // The user is created on the first call and its connection reused, so a test may call
        // cpa() repeatedly. The pointer is not owned here.
        if (!cpa_)
            cpa_ = &usuario("CPAUSR", {"MitCPM"});
        return *cpa_;
    }

    // "package period class status verdict value-or-error" of a line.
    static QString linha(const controles::LinhaCPA& l)
    {
        // The value is optional: when it is absent the reason in Erro takes its place, so a
        // missing price can never pass for 0.00.
        return QStringList{l.Pacote, l.Periodo, l.SGL_TUR, l.Flg_Mat, l.AprRepr,
                           l.VlrParPacDes ? l.VlrParPacDes->toString() : QStringLiteral("sem valor: ") + l.Erro}
            .join('|');
    }

private:
    db::Connection* cpa_ = nullptr;
};

TEST_F(PacotesCPATest, TheValueAfterThePackageDiscount)
{
    const QList<controles::LinhaCPA> ana = controles::QryCPMPacMat(cpa(), 1, "2026/1");
    ASSERT_EQ(ana.size(), 1);  // BETO's package 1 is another package
    // 600.00 over plan 4 is 150.00 an instalment, and the 10 percent in Per_Des brings it to
    // 135.00. The verdict between the two bars is empty because Flg_Apr is null.
    EXPECT_EQ(linha(ana.at(0)), u"Pacote 01 - criado em 05/01/2026|1/2026|ADU1.1|MP||135.00");
    EXPECT_EQ(ana.at(0).DataVigencia, "01/01/2026");
    EXPECT_EQ(ana.at(0).Pla_Pgto, 4);
    EXPECT_EQ(ana.at(0).MatPag, std::nullopt);
    EXPECT_TRUE(ana.at(0).Dat_Venctos.startsWith(u"Na matrícula ; 10/03/2026"));
    // 399.60 / 4 = 99.90, less 10 percent = 89.91, exact to the cent.
    EXPECT_EQ(controles::QryCPMPacMat(cpa(), 2, "2026/1").at(0).VlrParPacDes->toString(), "89.91");
    // The value is worked out on each query from the stored percentage, so setting it to 0 gives
    // the full 99.90 at once.
    sql("UPDATE TbFF SET Per_Des = 0 WHERE Cod_Alu = 2");
    EXPECT_EQ(controles::QryCPMPacMat(cpa(), 2, "2026/1").at(0).VlrParPacDes->toString(), "99.90");
}

TEST_F(PacotesCPATest, ALineWithoutPriceOrPlanShowsNoValue)
{
    const QList<controles::LinhaCPA> caio = controles::QryCPMPacMat(cpa(), 3, "2025/2");
    ASSERT_EQ(caio.size(), 2);  // both periods of the package, whichever is chosen
    // The older period comes first. Each line carries its own creation date, so one package shows
    // two different headings.
    EXPECT_EQ(linha(caio.at(0)), u"Pacote 01 - criado em 01/08/2025|2/2025|ADU1.1|MP|APROVADO|"
                                 u"sem valor: Matrícula sem plano de pagamento.");
    EXPECT_EQ(linha(caio.at(1)), u"Pacote 01 - criado em 07/01/2026|1/2026|ADU3.1|PM||"
                                 u"sem valor: Preço do nível não encontrado para o período.");
    EXPECT_EQ(controles::QryCPMPacMat(cpa(), 3, "2026/1").size(), 2);
    const QList<controles::LinhaCPA> todos = controles::QryCPMPacMat(cpa(), 0, "2026/1");
    // ANA and BETO have one line each and CAIO two, his 2025/2 line being included because his
    // package also reaches 2026/1.
    ASSERT_EQ(todos.size(), 4);
    EXPECT_EQ(todos.at(0).Nom_Alu, "ANA SOUZA");
    EXPECT_EQ(todos.at(1).VlrParPacDes->toString(), "89.91");  // the others still priced
}

TEST_F(PacotesCPATest, TheStudentsWithAPackageInThePeriod)
{
    const QList<controles::AlunoCPA> alunos = controles::QryCPMAlunos(cpa(), "2026/1");
    // One entry per student, not per line.
    ASSERT_EQ(alunos.size(), 3);
    EXPECT_EQ(alunos.at(2).Nom_Alu, "CAIO");
    ASSERT_EQ(controles::QryCPMAlunos(cpa(), "2025/2").size(), 1);
    EXPECT_TRUE(controles::QryCPMPacMat(cpa(), 0, "2024/1").isEmpty());
}

// The screen: the period's students, the current one's lines; a line without value shows an empty cell whose
// hint is the reason.
TEST_F(PacotesCPATest, TheScreenShowsTheLinesOfTheCurrentStudent)
{
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/2', '2025-08-01', '2025-12-10'), "
        "('2026/1', '2026-02-01', '2026-06-30')");
    entraComo(criaUsuario("CPATELA", "SENHA12", {"MitCPM"}));
    // The period is set before the form is constructed, which lists that period's students
    // straight away.
    App::instance().session().Num_PerAtu = "2026/1";
    App::instance().session().sNumPerLV = "9999/9";
    std::unique_ptr<TFrmCPM> f(new TFrmCPM);
    ASSERT_EQ(f->GrdAlunos->rowCount(), 3);
    ASSERT_EQ(f->GrdPacotes->rowCount(), 1);
    // The screen writes the amount with a decimal comma, while toString() on the value gives
    // 135.00.
    EXPECT_EQ(f->GrdPacotes->item(0, TFrmCPM::kColunaValor)->text(), "135,00");
    // Moving to CAIO's row reloads the package grid, which now holds both periods of his package.
    f->GrdAlunos->setCurrentCell(2, 0);
    ASSERT_EQ(f->GrdPacotes->rowCount(), 2);
    EXPECT_EQ(f->GrdPacotes->item(1, TFrmCPM::kColunaValor)->text(), "");
    EXPECT_EQ(f->GrdPacotes->item(1, TFrmCPM::kColunaValor)->toolTip(), u"Preço do nível não encontrado para o período.");

    // Printing: the current student's lines (the one without value printed without it), or everyone's.
    ui::ScriptedPrompts prompts;
    bool todos = false;
    QString aluno;
    prompts.onDialog([&](QDialog& d) {
        auto* e = qobject_cast<TFrmEscolhaImpressao*>(&d);
        if (!e)
            return int(QDialog::Rejected);
        aluno = e->EdtItem->text();
        (todos ? e->RbtTodos : e->RbtSelecionado)->setChecked(true);
        // Clicking OK and returning the dialog's own result runs its button handling, which a
        // plain Accepted would bypass.
        e->BtnOK->click();
        return e->result();
    });
    std::optional<report::PageModel> m = f->ModeloImpressao();
    ASSERT_TRUE(m);
    EXPECT_EQ(aluno, "CAIO");
    QStringList t = m->pages.at(0).texts();
    EXPECT_TRUE(t.contains("Aluno : 3 - CAIO")) << t.join('#').toStdString();
    // The label is printed for both of CAIO's lines with nothing after it, as neither has a value;
    // a priced line has the amount in the same text, as 135,00 below.
    EXPECT_EQ(t.count(u"Valor c/ desconto : "), 2);
    EXPECT_TRUE(t.contains(u"Total de alunos com pacote de matrículas : 1"));
    todos = true;
    m = f->ModeloImpressao();
    ASSERT_TRUE(m);
    t = m->pages.at(0).texts();
    EXPECT_TRUE(t.contains(u"Valor c/ desconto : 135,00"));
    EXPECT_TRUE(t.contains(u"Total de alunos com pacote de matrículas : 3"));
    EXPECT_EQ(f->Linhas().size(), 2);  // the screen keeps its student

    // Changing the period reads the students again: CAIO alone has a package in 2025/2, and his
    // lines again cover both periods. The search matches the end of the item's text, so anything
    // before "2/2025" does not matter.
    f->CbxPeriodo->setCurrentIndex(f->CbxPeriodo->findText("2/2025", Qt::MatchEndsWith));
    EXPECT_EQ(f->GrdAlunos->rowCount(), 1);
    EXPECT_EQ(f->GrdPacotes->rowCount(), 2);
}
