#include "core/session/ScreenRegistry.h"
#include "registers/branch/TFrmCadCurEsp.h"
#include "registers/shared/GradeEditavel.h"
#include "tests/registers/RegistersFixture.h"

#include <QAction>
#include <QTableView>

// Three courses, the second of them already special.
class TFrmCadCurEspTest : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
            "(1, 'I', 'ING', 'INGLES', 'A', 'R'), (2, 'I', 'KID', 'A KIDS', 'A', 'R'), (3, 'I', 'ESP', 'B ESPANHOL', 'A', 'R')");
        sql("INSERT INTO TbCurEsp (Cod_Cur) VALUES (2)");
        form = std::make_unique<TFrmCadCurEsp>();
        grade = form->findChild<GradeEditavel*>("wwDbgCurEsp");
    }
    void TearDown() override
    {
        form.reset();
        RegistersTest::TearDown();
    }
    QString especiais() { return um("SELECT string_agg(Cod_Cur::text, ',' ORDER BY Cod_Cur) FROM TbCurEsp"); }
    CelulaEscolha* novaLinha()
    {
        QTest::keyClick(grade, Qt::Key_Down);
        // The editor of the new row (editors of abandoned rows may still await deletion).
        auto* curso = qobject_cast<CelulaEscolha*>(grade->cellWidget(grade->rowCount() - 1, 0));
        return curso && curso->objectName() == "EdtSglCur" ? curso : nullptr;
    }

    std::unique_ptr<TFrmCadCurEsp> form;
    GradeEditavel* grade = nullptr;
};

TEST_F(TFrmCadCurEspTest, ANewRowTakesItsCourseFromThePickListOfCoursesNotYetSpecial)
{
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 0)->text(), "KID");
    QStringList oferecidos;
    prompts.onDialog([&oferecidos](QDialog& d) {
        auto* lista = d.findChild<QTableView*>("wwDbgGen");
        for (int i = 0; i < lista->model()->rowCount(); ++i)
            oferecidos << lista->model()->index(i, 1).data().toString();
        EXPECT_EQ(d.windowTitle(), "Cursos");
        lista->selectRow(1);
        return int(QDialog::Accepted);
    });
    CelulaEscolha* curso = novaLinha();
    ASSERT_TRUE(curso);
    curso->findChild<QAction*>("ActEscolhe")->trigger();
    // Ordered by description; the special one is not offered.
    EXPECT_EQ(oferecidos, (QStringList{"ESP", "ING"}));
    EXPECT_EQ(curso->text(), "ING");
    QTest::keyClick(curso, Qt::Key_Up);
    EXPECT_EQ(especiais(), "1,2");
    EXPECT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->linhaEditada(), -1);
}

TEST_F(TFrmCadCurEspTest, ATypedAcronymCountsOnlyForACandidateAndEscAbandons)
{
    const struct {
        const char* digitado;
        const char* esperado;
        QStringList mensagens;
    } casos[] = {
        {"", "2", {"Falta selecionar Curso!"}},
        {"KID", "2", {"Falta selecionar Curso!"}},
        {"XYZ", "2", {"Falta selecionar Curso!"}},
        {"ESP", "2,3", {}},
    };
    for (const auto& c : casos) {
        prompts.clear();
        CelulaEscolha* curso = novaLinha();
        ASSERT_TRUE(curso) << c.digitado;
        curso->setText(c.digitado);
        QTest::keyClick(curso, Qt::Key_Down);
        EXPECT_EQ(prompts.texts(), c.mensagens) << c.digitado;
        EXPECT_EQ(especiais(), c.esperado) << c.digitado;
        QTest::keyClick(grade, Qt::Key_Escape);
        EXPECT_EQ(grade->linhaEditada(), -1);
    }
    sql("DELETE FROM TbCurEsp WHERE Cod_Cur = 3");
}

TEST_F(TFrmCadCurEspTest, CtrlDelDeletesAfterTheQuestionAndTheScreenIsReachedByName)
{
    prompts.answer(ui::Answer::No);
    QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(especiais(), "2");
    QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(especiais(), "");
    EXPECT_EQ(grade->rowCount(), 0);
    const ScreenRegistry::Entry* tela = ScreenRegistry::instance().find("TFrmCadCurEsp");
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->mode, OpenMode::Modal);
}
