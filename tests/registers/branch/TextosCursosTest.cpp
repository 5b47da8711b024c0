/*
 * Drives two register screens through their named widgets and checks what each one leaves in the
 * database. A test opens its screen with abre(), picks a combo entry, types into the text box and
 * clicks BtnGravar. Success is judged twice: no prompt may have appeared, and the stored row must
 * read back as typed. Rows that a combo has to offer must be inserted before abre(), as the first
 * test does with its courses.
 */
#include "core/kit/TFrmImTexto.h"
#include "registers/branch/TFrmCadAtvExt.h"
#include "registers/branch/TFrmCadContCur.h"
#include "tests/registers/RegistersFixture.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

// QComboBox emits activated for a user's choice, not for setCurrentIndex, so the signal is raised
// by hand to run the screen's handler. ASSERT_GE returns from this helper alone: a missing entry
// marks the test failed, but the caller carries on.
void escolhe(QWidget& tela, const char* combo, const QString& texto)
{
    auto* c = tela.findChild<QComboBox*>(combo);
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

}  // namespace

class TFrmCadAtvExtTest : public RegisterScreenTest<TFrmCadAtvExt> {};

TEST_F(TFrmCadAtvExtTest, OnlyActiveRegularAndCourseLineCoursesTakeAText)
{
    // REV is active but of type 'V', and VEL is of type 'R' but inactive, so each is excluded for
    // one reason. The expected count of 3 is ADU and LV plus one entry that does not come from
    // this insert.
    sql("INSERT INTO TbCursos (Cod_Cur, Sgl_Cur, Dsc_Cur, Tip_Cur, Cod_Idi, Flg_Sit) VALUES "
        "(1, 'ADU', 'ADULTOS', 'R', 'I', 'A'), (2, 'LV', 'LIRVANE', 'F', 'I', 'A'), (3, 'REV', 'REVISÃO', 'V', 'I', 'A'), "
        "(4, 'VEL', 'ANTIGO', 'R', 'I', 'I')");
    abre();
    auto* cursos = controle<QComboBox>("DkcCurso");
    EXPECT_EQ(cursos->count(), 3);
    EXPECT_EQ(cursos->findText("REV"), -1);
    EXPECT_EQ(cursos->findText("VEL"), -1);
    escolhe(*form, "DkcCurso", "LV");
    controle<QPlainTextEdit>("EdtTxtAtvExt")->setPlainText("ENCONTROS MUSICAIS");
    clica(*form, "BtnGravar");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT Cod_Cur || ' ' || Txt_AtvExt FROM TbAtvExtra"), "2 ENCONTROS MUSICAIS");

    // The final 2 fills :Codigo, which is LV's Cod_Cur, so the saved text is followed through to
    // the printed page. pages.value(0) yields a default page if none was made, and the check then
    // fails without an index error.
    const QStringList t = TFrmImTexto::Gera("ATIVIDADES EXTRAS",
                                            "SELECT C.Dsc_Cur AS Titulo, A.Txt_AtvExt AS Texto FROM TbAtvExtra A "
                                            "JOIN TbCursos C ON C.Cod_Cur = A.Cod_Cur WHERE A.Cod_Cur = :Codigo",
                                            2)
                              .pages.value(0)
                              .texts();
    EXPECT_TRUE(t.contains("ATIVIDADES EXTRAS") && t.contains("LIRVANE") && t.contains("ENCONTROS MUSICAIS"));
}

class TFrmCadContCurTest : public RegisterScreenTest<TFrmCadContCur> {};

TEST_F(TFrmCadContCurTest, ATopicsTextChangesButNoTopicIsAddedOrRemoved)
{
    abre();
    EXPECT_FALSE(controle<QPushButton>("BtnLimpar")->isVisibleTo(form.get()));
    EXPECT_FALSE(controle<QPushButton>("BtnExcluir")->isVisibleTo(form.get()));
    // Counted before the save and compared afterwards, so the test does not depend on how many
    // topics the database starts with.
    const QString topicos = um("SELECT count(*) FROM TbCtdCursos");
    auto* tipos = controle<QComboBox>("DkcTipo");
    ASSERT_GE(tipos->count(), 3);
    // Index 2 needs the three entries asserted above. Its item data is the Cod_Ctd used to read
    // the row back.
    tipos->setCurrentIndex(2);
    emit tipos->activated(2);
    const QString codigo = tipos->currentData().toString();
    controle<QPlainTextEdit>("EdtTxtCtd")->setPlainText("GRAMÁTICA E CONVERSAÇÃO");
    clica(*form, "BtnGravar");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT Txt_Ctd FROM TbCtdCursos WHERE Cod_Ctd = " + codigo), "GRAMÁTICA E CONVERSAÇÃO");
    EXPECT_EQ(um("SELECT count(*) FROM TbCtdCursos"), topicos);
}
