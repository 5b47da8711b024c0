#include "tests/labels/SirnelFixture.h"

#include "core/session/App.h"
#include "platform/db/Query.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

// The demo branch as Sirnel shows it: its class with enrolled, dependent and pre-enrolled students, and its
// ex-students of the current period.
class DemoSirnelTest : public SirnelTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMOETQ", "SENHA12", {"MitSirnel"}));
        db::Query q(*adminConnection, "SELECT Sgl_Uni, Num_PerAtu FROM TbParametros");
        q.exec();
        ASSERT_TRUE(q.first());
        App::instance().session().Sgl_Uni = q.value(0).asString().trimmed();
        App::instance().session().Num_PerAtu = q.value(1).asString().trimmed();
    }
    // The codes the search finds in the current period.
    QList<int> procura(const char* situacao, const QString& turma = {})
    {
        TFmMain& w = tela();
        w.findChild<QRadioButton*>(QString("RbFlgMat") + situacao)->setChecked(true);
        auto* turmas = w.findChild<QComboBox*>("DblcTur");
        turmas->setCurrentIndex(turma.isEmpty() ? -1 : turmas->findText(turma));
        w.findChild<QPushButton*>("BbtPesq")->click();
        return codigos();
    }
};

TEST_F(DemoSirnelTest, TurmaEExAlunosDaDemo)
{
    const QList<int> matriculados = procura("MP", "I ADOW S 1.2");
    EXPECT_TRUE(matriculados.contains(12001));
    EXPECT_TRUE(matriculados.contains(9));
    const QList<int> pre = procura("PM", "I ADOW S 1.2");
    for (int c : {12002, 12003, 12004, 12005})
        EXPECT_TRUE(pre.contains(c)) << c;
    const QList<int> ex = procura("EX");
    EXPECT_TRUE(ex.contains(12010));
    EXPECT_TRUE(ex.contains(12011));
    EXPECT_FALSE(ex.contains(12012));
    EXPECT_FALSE(ex.contains(12013));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
}

// Every demo student has a known responsible party, so that each label and letter has its addressee.
TEST_F(DemoSirnelTest, TodoAlunoDaDemoTemResponsavel)
{
    db::Query q(*adminConnection, "SELECT coalesce(string_agg(Cod_Alu::text, ',' ORDER BY Cod_Alu), '') FROM TbAlunos "
                                  "WHERE coalesce(Flg_Res, '') NOT IN ('A', 'P', 'M', 'O')");
    q.exec();
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.value(0).asString(), "");
}
