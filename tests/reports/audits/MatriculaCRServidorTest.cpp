// Enrolling a student sent to a revision course, on the server.
#include "core/kit/TFrmConTurma.h"
#include "reports/audits/TFrmCCR.h"
#include "tests/reports/audits/AuditsFixture.h"
#include "tests/support/Recusa.h"

#include <QPushButton>
#include <QTableWidget>

#include <chrono>
#include <future>

namespace {

// Calls the server's enrolment for a student of class 1.1 in 2026/3 and turns the outcome into a
// text: empty when accepted, the server's message when refused. A refusal is therefore an ordinary
// value to compare, and the tests then read the tables to see what was or was not written. Origin
// and revision level are fixed; student, course and class vary.
QString matriculaCR(db::Connection& c, int codAlu, int codCurCR, int numTurCR)
{
    try {
        db::Query q(c, "SELECT SpMatriculaCR('2026/3', 1, 1, 1, :Alu, :Cur, 1, :Tur)");
        q.bind("Alu", codAlu).bind("Cur", codCurCR).bind("Tur", numTurCR).exec();
    } catch (const db::DbError& e) {
        return testsupport::mensagemServidor(e);
    }
    return {};
}

}  // namespace

// Revision courses 3 (English) with classes 1 and 2, 4 (Spanish) with class 1, and class 3 of course 3 cancelled;
// student 10 failed ("CR") with his four marks, student 11 passed.
class MatriculaCRServidorTest : public AuditoriaFinanceiraTest {
protected:
    void SetUp() override
    {
        AuditoriaFinanceiraTest::SetUp();
        // The type 'V' makes these revision courses; course 1 keeps its own type and serves below
        // as the wrong kind of class.
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(3, 'I', 'REVI', 'REVISÃO INGLÊS', 'A', 'V', 4), (4, 'E', 'REVE', 'REVISÃO ESPANHOL', 'A', 'V', 5)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
            "(3, 1, 4, 'R1', 'A', 'REVI1'), (4, 1, 5, 'R2', 'A', 'REVE1')");
        // Five places in each class, so a refusal is not for lack of room and a place taken shows
        // as 4.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Num_VagDsp, Sgl_Uni, "
            "Dat_Can) VALUES ('2026/3', 3, 1, 1, '7', 5, 5, 'CTR', NULL), ('2026/3', 3, 1, 2, '7', 5, 5, 'CTR', NULL), "
            "('2026/3', 3, 1, 3, '7', 5, 5, 'CTR', current_date), ('2026/3', 4, 1, 1, '7', 5, 5, 'CTR', NULL)");
        // The four marks all differ, so a copy into the wrong column would show. Student 10 has a
        // single enrolment at this point, so the code is enough to find it.
        sql("UPDATE TbMatricula SET Flg_Fec = 'CR', Not_MPE = 4.5, Not_MPO = 5, Not_FE = 3.25, Not_FO = 6 "
            "WHERE Cod_Alu = 10");
    }

    QString revisoes()
    {
        // Reads like "10 3.1 MP": student, course and class, state; "-" when there is none. The
        // list has no order, which does while a test expects one row at most.
        return um("SELECT coalesce(string_agg(Cod_Alu || ' ' || Cod_Cur || '.' || Num_Tur || ' ' || Flg_Mat, ','), '-') "
                  "FROM TbMatricula WHERE Cod_Cur IN (3, 4)");
    }
};

TEST_F(MatriculaCRServidorTest, TheMarksAreCopiedAndThePlaceTaken)
{
    db::Connection& c = sessao(criaUsuario("SECRET", "SENHA12", {"MitCCR"}));
    ASSERT_EQ(matriculaCR(c, 10, 3, 1), "");
    EXPECT_EQ(revisoes(), "10 3.1 MP");
    EXPECT_EQ(um("SELECT Not_MPE || ' ' || Not_MPO || ' ' || Not_FE || ' ' || Not_FO || ' ' || Flg_Uni || ' ' || Sgl_Uni "
                 "FROM TbMatricula WHERE Cod_Cur = 3"),
              "4.5 5 3.25 6 F CTR");
    EXPECT_EQ(um("SELECT Num_VagDsp FROM TbTurmas WHERE Cod_Cur = 3 AND Num_Tur = 1"), "4");
    // Already enrolled in a revision class of the language: refused, nothing more written.
    EXPECT_EQ(matriculaCR(c, 10, 3, 2), "O aluno já está matriculado em curso de revisão deste idioma.");
    EXPECT_EQ(revisoes(), "10 3.1 MP");
}

TEST_F(MatriculaCRServidorTest, TheServerChecksWhatTheScreenChose)
{
    db::Connection& c = sessao(criaUsuario("SECRET", "SENHA12", {"MitCCR"}));
    struct Caso {
        int aluno, curso, turma;
        const char* mensagem;
    };
    // Each row breaks one condition: 11 was not sent to revision, 4.1 is of another language than
    // the origin, 3.3 is cancelled, and 1.1 is not a revision class. The last three share one
    // message.
    for (const Caso& k : std::initializer_list<Caso>{
             {11, 3, 1, "A matrícula de origem não está encaminhada ao curso de revisão."},
             {10, 4, 1, "A turma escolhida não é uma turma de revisão ativa do idioma neste período."},
             {10, 3, 3, "A turma escolhida não é uma turma de revisão ativa do idioma neste período."},
             {10, 1, 1, "A turma escolhida não é uma turma de revisão ativa do idioma neste período."}})
        EXPECT_EQ(matriculaCR(c, k.aluno, k.curso, k.turma), QString::fromUtf8(k.mensagem)) << k.aluno << k.curso << k.turma;
    // The same call that succeeds for a user with MitCCR, so the right is the sole difference.
    EXPECT_EQ(matriculaCR(sessao(criaUsuario("OUTRO", "SENHA12", {"MitCAV"})), 10, 3, 1),
              "Usuário sem direito de matricular alunos em cursos de revisão.");
    EXPECT_EQ(revisoes(), "-");
}

// Two workstations enrolling the same student in two revision classes: the second waits for the first and is
// refused, so there is one enrolment.
TEST_F(MatriculaCRServidorTest, ARaceGivesOneEnrolment)
{
    const QString secret = criaUsuario("SECRET", "SENHA12", {"MitCCR"});
    const db::ConnectParams params = database->as(secret, CodificaSenha("SENHA12"));
    db::Connection a(QStringLiteral("estacaoA"));
    a.open(params);
    // The open transaction is the point: until it commits, the first enrolment holds back the
    // second one.
    a.begin();
    ASSERT_EQ(matriculaCR(a, 10, 3, 1), "");
    // The parameters are copied into the task, and the second connection is opened, used and
    // closed on its own thread; the two threads share no connection.
    std::future<QString> outra = std::async(std::launch::async, [params] {
        db::Connection b(QStringLiteral("estacaoB"));
        b.open(params);
        const QString r = matriculaCR(b, 10, 3, 2);
        b.close();
        return r;
    });
    // Still not finished after 300 ms, so the second call is waiting. Do not return between here
    // and the commit: the future's destructor waits for the task, and the task may be waiting for
    // this transaction.
    EXPECT_EQ(outra.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    a.commit();
    // Once let through, the second call sees the committed enrolment and refuses, although it
    // asked for another class.
    EXPECT_EQ(outra.get(), "O aluno já está matriculado em curso de revisão deste idioma.");
    EXPECT_EQ(revisoes(), "10 3.1 MP");
    a.close();
}

// The screen, as an ordinary user: one row per failed enrolment, the class chosen per row, the enrolment made.
TEST_F(MatriculaCRServidorTest, TheScreenEnrolsTheChosenRow)
{
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (2, 1, 2, 'E1', 'A', 'ESP1')");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Num_VagDsp, Sgl_Uni) VALUES "
        "('2026/3', 2, 1, 1, '24', 5, 5, 'CTR')");
    // A second failed enrolment of the same student, in Spanish, to show that the list goes by
    // enrolment and not by student.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Flg_Fec, Via_HE) VALUES "
        "('2026/3', 2, 1, 1, 10, 'CTR', 'MP', 'CR', 'N')");
    entraComo(criaUsuario("SECRET", "SENHA12", {"MitCCR"}));
    App::instance().session().Num_PerAtu = "2026/3";
    TFrmCCR tela;
    ASSERT_EQ(tela.Alunos().size(), 2);  // the student twice, once per language
    EXPECT_EQ(tela.Alunos().at(0).SGL_TUR, "ADU1.1");
    EXPECT_FALSE(tela.PanMatCR->isEnabled());
    // A first choice made directly, without the search, so that the search below has something to
    // replace.
    tela.EscolheTurma({"2026/3", 3, 1, 2}, "REVI1.2");
    // The class search, limited to the row's language and the period's revision classes; its choice replaces the
    // first one.
    prompts.onDialog([](QDialog& d) {
        auto& pesquisa = dynamic_cast<TFrmConTurma&>(d);
        EXPECT_EQ(pesquisa.TiposCurso, 2);
        EXPECT_TRUE(pesquisa.TravaTiposCurso);
        EXPECT_EQ(pesquisa.CodIdioma, "I");
        EXPECT_EQ(pesquisa.Periodo, "2026/3");
        EXPECT_TRUE(pesquisa.FiltraData && pesquisa.DataInicio.isValid());
        pesquisa.CodCur = 3;
        pesquisa.NumNiv = 1;
        pesquisa.NumTur = 1;
        pesquisa.SglTur = "REVI1.1";
        return int(QDialog::Accepted);
    });
    tela.BtnTurmaCR->click();
    EXPECT_EQ(tela.GrdAlunos->item(0, 3)->text(), "REVI1.1");
    // The choice belongs to the row it was made for; the Spanish row stays without a class.
    EXPECT_EQ(tela.GrdAlunos->item(1, 3)->text(), "");
    EXPECT_TRUE(tela.PanMatCR->isEnabled());
    prompts.answer(ui::Answer::Yes);
    tela.PanMatCR->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a matrícula?"});
    EXPECT_EQ(revisoes(), "10 3.1 MP");
    ASSERT_EQ(tela.Alunos().size(), 1);  // the English one left the list
    EXPECT_EQ(tela.Alunos().at(0).SGL_TUR, "ESP1.1");
    // After the enrolment the list is read again and the remaining row has no class chosen, so the
    // button goes off.
    EXPECT_FALSE(tela.PanMatCR->isEnabled());
    // A refused enrolment shows the server's message and leaves the choice.
    tela.EscolheTurma({"2026/3", 3, 1, 2}, "REVI1.2");
    prompts.answer(ui::Answer::Yes);
    tela.PanMatCR->click();
    EXPECT_EQ(prompts.texts().last(), "A turma escolhida não é uma turma de revisão ativa do idioma neste período.");
    EXPECT_TRUE(tela.PanMatCR->isEnabled());
    EXPECT_EQ(revisoes(), "10 3.1 MP");
}
