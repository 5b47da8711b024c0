/*
 * Drives the exam-control window of one class against the test database. A test opens it with
 * abre, makes a student's row current, then types into the exercise grid or calls a Muda method,
 * and reads the tables back through um or linhas. The edits take no student argument, so they act
 * on the row vaiPara chose last. Enrolments and instalments are stored in SetUp, before any window
 * exists, and the mode has to be in the session before the window is created.
 */
#include "classes/exams/TFrmFCE.h"
#include "core/kit/GradeEditavel.h"
#include "core/session/SessionState.h"
#include "tests/classes/GradesFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// Students 1 (ANA) and 2 (BETO) in ADU1 class 1 on plan 4; the register asks instalment 2 paid for the
// mid-period exam; ANA has paid it, BETO has not.
class TFrmFCETest : public GradesTest {
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        for (int aluno = 1; aluno <= 2; ++aluno) {
            matricula(aluno, 1, 1, "Pla_Pgto = 4");
            // generate_series(1, 4) makes one row per instalment, so the loop leaves eight rows of
            // 100, four for each student.
            sql(QStringLiteral("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Vlr_Par) "
                               "SELECT '2026/1', %1, 1, 1, 1, 4, n, 100 FROM generate_series(1, 4) n")
                    .arg(aluno));
        }
        // Both instalments up to 2 get a Cod_Bxa, which covers the one the exam asks for; the same
        // instalment of student 2 keeps none, and that is the whole difference between the two in
        // the payment tests.
        sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 1 AND Num_Par <= 2");
        sql("INSERT INTO TbCoPrvPgt (Num_Per, Tip_Prv, Flg_DatVen, Pla_Pgto, Num_Par) VALUES ('2026/1', 'MPE', 'PA', 4, 2)");
        SessionState& s = App::instance().session();
        s.Num_PerAtu = "2026/1";
    }

    // The login is built from the mode and the number of rights, for example FCEN1 and then FCEL1
    // within one test. Two calls with the same mode and the same number of rights would ask for
    // the same user name twice.
    std::unique_ptr<TFrmFCE> abre(const QString& modo, const QStringList& direitos = {"MitOpeFCE"})
    {
        entraComo(criaUsuario("FCE" + modo + QString::number(direitos.size()), "SENHA12", direitos));
        // CreateTurma receives the class key but no mode, so the session has to hold it by then.
        App::instance().session().Flg_ExeEsc = modo;
        App::instance().session().Num_PerAtu = "2026/1";
        std::unique_ptr<TFrmFCE> w(TFrmFCE::CreateTurma(nullptr, "2026/1", 1, 1, 1));
        // The unique_ptr owns the window; with delete-on-close left on, closing it would free it a
        // second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    static void vaiPara(TFrmFCE& w, int codAlu) { w.wwDbgAlunos->setCurrentCell(w.LinhaDoAluno(codAlu), 0); }
    // A new written exercise typed and posted; whether it was.
    static bool exercicio(TFrmFCE& w, const QString& licao, const QString& valor)
    {
        // Pressing Down on the last row opens a new one in edit. The row is then taken from
        // linhaEditada, not computed, because the cells written below must be those of the row
        // being edited. After a false result that row is still open, and the caller has to call
        // abandona before typing another.
        GradeEditavel* g = w.wwDbgExercicios;
        g->setCurrentCell(g->rowCount() - 1, 0);
        QTest::keyClick(g, Qt::Key_Down);
        const int r = g->linhaEditada();
        g->item(r, 0)->setText(licao);
        g->item(r, 1)->setText(valor);
        return g->gravaEdicao();
    }
};

TEST_F(TFrmFCETest, WrittenExercisesByMode)
{
    auto w = abre("N");
    EXPECT_EQ(w->wwDlcTurma->text(), "ADU1.1");
    vaiPara(*w, 1);
    ASSERT_TRUE(exercicio(*w, "1", "5"));
    ASSERT_TRUE(exercicio(*w, "2", "9"));
    ASSERT_TRUE(exercicio(*w, "3", "7"));
    // (5 + 9 + 7) / 3 = 7, recomputed on the enrolment as the exercises are posted.
    EXPECT_EQ(um("SELECT Not_MedLic FROM TbMatricula WHERE Cod_Alu = 1"), "7");
    // A lesson twice: the server's refusal shows and the row stays in edit.
    prompts.clear();
    EXPECT_FALSE(exercicio(*w, "2", "4"));
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_GE(w->wwDbgExercicios->linhaEditada(), 0);
    w->wwDbgExercicios->abandona();
    // A missing mark is refused before anything is written.
    prompts.clear();
    EXPECT_FALSE(exercicio(*w, "4", ""));
    EXPECT_EQ(prompts.texts(), QStringList{"Falta digitar Nota!"});
    w->wwDbgExercicios->abandona();
    // Still three rows averaging 7, so neither refused exercise reached the table.
    EXPECT_EQ(um("SELECT count(*), avg(Not_Lic) FROM TbFCE WHERE Cod_Alu = 1"), "3 7");
    // Mode "L": a concept posted, the average untouched.
    auto l = abre("L");
    vaiPara(*l, 1);
    ASSERT_TRUE(exercicio(*l, "9", "b"));
    // The typed "b" is stored in upper case in Flg_Lic, while Not_Lic stays null, which um shows
    // as "-".
    EXPECT_EQ(um("SELECT Flg_Lic, Not_Lic FROM TbFCE WHERE Num_Lic = 9"), "B -");
    EXPECT_EQ(um("SELECT Not_MedLic FROM TbMatricula WHERE Cod_Alu = 1"), "7");
}

TEST_F(TFrmFCETest, ConditionsFollowExercisesAndPayment)
{
    auto w = abre("P", {"MitOpeFCE", "GrbCondExam"});
    EXPECT_GE(w->CbxExeMP->findText("Autorizado"), 0);
    // Exercises met: paid gives "Sim" shown as text, unpaid "Não" offered as a list.
    vaiPara(*w, 1);
    // The second argument picks the side: true sets the exercises flag, false the Pln flag.
    // Setting the exercises to "Sim" also derives the other flag from the payment, giving "S S"
    // for student 1 and "S N" for student 2.
    w->MudaCondicao("MP", true, "Sim");
    EXPECT_EQ(um("SELECT Flg_ExeMP, Flg_PlnMP FROM TbMatricula WHERE Cod_Alu = 1"), "S S");
    EXPECT_EQ(w->EdtPlnMP->text(), "Sim");
    EXPECT_TRUE(w->CbxPlnMP->isHidden());
    vaiPara(*w, 2);
    w->MudaCondicao("MP", true, "Sim");
    EXPECT_EQ(um("SELECT Flg_ExeMP, Flg_PlnMP FROM TbMatricula WHERE Cod_Alu = 2"), "S N");
    EXPECT_FALSE(w->CbxPlnMP->isHidden());
    // "Autorizado" stays whatever the exercises become; the lessons' concept leaves the conditions alone.
    w->MudaCondicao("MP", false, "Autorizado");
    w->MudaCondicao("MP", true, "Não");
    EXPECT_EQ(um("SELECT Flg_ExeMP, Flg_PlnMP FROM TbMatricula WHERE Cod_Alu = 2"), "N A");
    vaiPara(*w, 2);
    w->MudaConceitoLicoes("-");
    EXPECT_EQ(um("SELECT Cod_CoeLic, Flg_ExeMP, Flg_PlnMP FROM TbMatricula WHERE Cod_Alu = 2"), "- N A");
}

TEST_F(TFrmFCETest, WithoutTheRightAndTwoWindows)
{
    auto w = abre("P");
    EXPECT_LT(w->CbxExeMP->findText("Autorizado"), 0);
    vaiPara(*w, 2);
    // Student 2 has not paid, yet without the right the condition is plain text and not a list,
    // the reverse of what the previous test sees for the same student.
    EXPECT_TRUE(w->CbxPlnMP->isHidden());
    EXPECT_FALSE(w->EdtPlnMP->isHidden());
    // A second window on another class keeps its own key: the first one's writes go to its class.
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (5, 'EVA', 'F', 'CTR', 'A')");
    matricula(5, 1, 2);
    std::unique_ptr<TFrmFCE> outra(TFrmFCE::CreateTurma(nullptr, "2026/1", 1, 2, 1));
    outra->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(outra->wwDlcTurma->text(), "ADU2.1");
    vaiPara(*w, 2);
    // The second window was opened last, on level 2. A key shared between windows would send this
    // write there; the row found is student 2 on level 1.
    w->MudaCondicao("F", true, "Sim");
    EXPECT_EQ(linhas("SELECT Cod_Alu, Num_Niv, Flg_ExeF FROM TbMatricula WHERE Flg_ExeF IS NOT NULL"), "2 1 S");
}

TEST_F(TFrmFCETest, ThePrintedSheetWritesTheConditions)
{
    // The four flags cover the printed words: S gives SIM, A gives AUTORIZADO, N gives NÃO, and a
    // value outside these, here X, prints nothing.
    sql("UPDATE TbMatricula SET Flg_ExeMP = 'S', Flg_PlnMP = 'A', Flg_ExeF = 'X', Flg_PlnF = 'N' WHERE Cod_Alu = 1");
    auto w = abre("N");
    const report::PageModel m = w->Relatorio();
    const QString t = m.pages.value(0).texts().join('|');
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
    EXPECT_TRUE(t.contains("FCE - FICHA DE CONTROLE PARA EXAMES")) << t.toStdString();
    EXPECT_TRUE(t.contains("Turma : ADU1.1")) << t.toStdString();
    EXPECT_TRUE(t.contains("Meio Período Exercícios =>  SIM   Meio Período Plena =>  AUTORIZADO Final Exercícios =>   "
                           "Final Plena =>  NÃO "))
        << t.toStdString();
}

TEST_F(TFrmFCETest, DeletingAnExerciseRecomputesTheAverage)
{
    auto w = abre("N");
    vaiPara(*w, 1);
    ASSERT_TRUE(exercicio(*w, "1", "5"));
    ASSERT_TRUE(exercicio(*w, "2", "9"));
    GradeEditavel* g = w->wwDbgExercicios;
    g->setCurrentCell(1, 0);
    // The confirmation is asked while the key is handled, so its answer must be queued first. Row
    // 1 holds exercise 2 with its 9, and removing it takes the average from 7 back to 5.
    prompts.answer(ui::Answer::Yes);
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(um("SELECT Not_MedLic FROM TbMatricula WHERE Cod_Alu = 1"), "5");
}
