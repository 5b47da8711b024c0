/*
 * Exercises the removal of flagged students from the CGR control at three levels: the server
 * calls, the screen over them, and the printed list and letter. SetUp loads one small campaign
 * into the database, and most checks read the result back as text through estado() or the linhas
 * helper. The server tests go through a lazily opened connection for a user holding MitCGR, while
 * the screen tests must log in and set the session's periods before they build TFrmCGR. One test
 * runs the removal on a second thread to check the order in which it takes its row locks.
 */
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/db/Senha.h"
#include "platform/ui/Prompts.h"
#include "reports/controls/RematriculaCGR.h"
#include "reports/controls/TFrmCGR.h"
#include "reports/controls/TFrmEscolhaImpressao.h"
#include "reports/controls/TFrmImEstRem.h"
#include "tests/classes/courseline/LirvaneFixture.h"
#include "tests/reports/controls/TelaFalsa.h"
#include "tests/support/Bloqueio.h"
#include "tests/support/PaginaLegivel.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <memory>

// The campaign of 2026/1 in ADU1.1: ANA (failed, flagged) pre-enrolled for 2026/2 in ADU1.1 on plan 4, that
// pre-enrolment in a package with her Spanish enrolment of 2026/2, and in the course line; BETO (flagged) only
// in Spanish afterwards; CAIO enrolled in 2026/1 but not flagged.
class CGRTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(2, 'E', 'ESP', 'ESPANHOL', 'A', 'R', 2)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
            "(2, 1, 10, 'E1', 'A', 'ESP1')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
            "VALUES ('2026/1', 1, 1, 2, '35', 'CTR', 30, 30), ('2026/2', 1, 1, 1, '24', 'CTR', 30, 30), "
            "('2026/2', 2, 1, 1, '35', 'CTR', 20, 20)");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/2', 4, 0, 'R')");
        // Spreads the due dates of 2026/2 one month apart: instalment 1 falls on 2026-08-10,
        // instalment 2 on 2026-09-10, and so on.
        sql("UPDATE TbDatVen SET Dat_Ven = DATE '2026-08-10' + (Num_Par - 1) * interval '1 month' "
            "WHERE Num_Per = '2026/2'");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, Nom_Mae, Tel_RsdRes) VALUES "
            "(3, 'CAIO', 'M', 'CTR', 'M', 'CLARA', '3333-3333')");
        // Flg_CGR decides who is in the control: 'S' for students 1 and 2, 'N' for student 3.
        // Flg_Fec is set independently of it, so a failed student (3) can be outside the control
        // and an approved one (2) inside it.
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Flg_Fec, "
            "Flg_CGR, Pla_Pgto, Dat_ValPreMat) VALUES "
            "('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N', 'REPR', 'S', NULL, NULL), "
            "('2026/1', 1, 1, 1, 2, 'CTR', 'MP', 'N', 'APR', 'S', NULL, NULL), "
            "('2026/1', 1, 1, 1, 3, 'CTR', 'MP', 'N', 'REPR', 'N', NULL, NULL), "
            "('2026/2', 1, 1, 1, 1, 'CTR', 'PM', 'N', NULL, NULL, 4, '2026-07-20'), "
            "('2026/2', 2, 1, 1, 1, 'CTR', 'MP', 'N', NULL, NULL, NULL, NULL), "
            "('2026/2', 2, 1, 1, 2, 'CTR', 'PM', 'N', NULL, NULL, NULL, '2026-07-25'), "
            "('9999/9', 50, 1, 1, 1, 'CTR', 'PM', 'N', NULL, NULL, NULL, NULL)");
        // Both rows carry the same Cod_Pac, so cancelling the ADU1.1 member has to dissolve the
        // package although the Spanish enrolment itself survives.
        sql("INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto) "
            "VALUES (1, '2026/2', 1, 1, 1, 1, 1, '2026-07-01', 4), (1, '2026/2', 2, 1, 1, 1, 1, '2026-07-01', 4)");
        // The CPV rows are there to be told apart from the CGR one. The 2026/1 rows belong to the
        // enrolment that stays, and the 2026/2 row must go with the pre-enrolment it describes.
        sql("INSERT INTO TbRstControles (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Rst_Con, Dat_Con) VALUES "
            "('CGR', '2026/1', 1, 1, 1, 1, 'VAI PENSAR', '2026-06-20'), "
            "('CPV', '2026/1', 1, 1, 1, 1, 'OUTRO CONTROLE', '2026-06-21'), "
            "('CPV', '2026/2', 1, 1, 1, 1, 'LIGAR EM JULHO', '2026-06-22')");
    }

    db::Connection& cgr()
    {
        // The user and its connection are made on the first call and reused, so all calls within a
        // test share one session.
        if (!cgr_)
            cgr_ = &usuario("CGRUSR", {"MitCGR"});
        return *cgr_;
    }

    // Runs the removal of the student's 2026/1 ADU1.1 enrolment in a transaction of the connection: the number of
    // pre-enrolments cancelled, or the server's message.
    static QString cancela(db::Connection& c, int codAlu)
    {
        try {
            db::Transaction t(c);
            // The key is period, course, level, class and student. The commit follows only when
            // the call returns, so a refusal jumps to the catch with nothing committed.
            const int n = controles::StpCancelaCGR(c, {"2026/1", 1, 1, 1, codAlu});
            t.commit();
            return QString::number(n);
        } catch (const db::DbError& e) {
            // Keeps the first line of the message and, of that, what follows the last "ERROR:".
            // For example "ERROR:  Texto" followed by a second line becomes "Texto"; without that
            // marker the whole first line is kept.
            return e.message().section('\n', 0, 0).section("ERROR:", -1).trimmed();
        }
    }

    // What the removal may change: the flags of 2026/1, the later enrolments, instalments, packages, results
    // and the places of 2026/2.
    QString estado()
    {
        // Sections are joined by " # " and a cleared flag shows as "-". The periods compare as
        // text, so '9999/9' also counts as greater than '2026/1' and the course line is part of
        // the snapshot.
        return linhas("SELECT Cod_Alu, coalesce(Flg_CGR, '-') FROM TbMatricula WHERE Num_Per = '2026/1' ORDER BY 1") +
               " # " +
               linhas("SELECT Num_Per, Cod_Cur, Cod_Alu, btrim(Flg_Mat) FROM TbMatricula WHERE Num_Per > '2026/1' "
                      "ORDER BY 1, 2, 3") +
               " # " + linhas("SELECT count(*) FROM TbFF WHERE Num_Per = '2026/2'") + " # " +
               linhas("SELECT count(*) FROM TbPacMat") + " # " +
               linhas("SELECT Tip_Ctr, Num_Per FROM TbRstControles ORDER BY 1, 2") + " # " +
               linhas("SELECT Cod_Cur, Num_VagDsp FROM TbTurmas WHERE Num_Per = '2026/2' ORDER BY 1");
    }

    static const controles::TurmaCGR& adu11()
    {
        // Static because callers take references and even the address of this value; it has to
        // outlive the call.
        static const controles::TurmaCGR t{"2026/1", 1, 1, 1, "ADU1.1"};
        return t;
    }

    // The screen's periods around 2026/1, the current one, for a new user holding CGR's right.
    void entraNaCampanha(const char* usuario)
    {
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', '2026-02-01', '2026-06-30'), "
            "('2026/2', '2026-08-01', '2026-12-10')");
        entraComo(criaUsuario(usuario, "SENHA12", {"MitCGR"}));
        // TFrmCGR is built after this, so the session must already say which period is current and
        // which one stands for the course line.
        App::instance().session().Num_PerAtu = "2026/1";
        App::instance().session().sNumPerLV = "9999/9";
    }

private:
    // Null until cgr() is first called; it points at a connection obtained from usuario() and is
    // not deleted here.
    db::Connection* cgr_ = nullptr;
};

TEST_F(CGRTest, RemovingAReEnrolledStudentCancelsHerLaterPreEnrolments)
{
    const QString antes = estado();
    // The starting point, section by section: flags, later enrolments, four instalments, two
    // package rows, three results, and the free places. ADU1.1 shows 29 because one of its 30
    // places is taken, and Spanish shows 18 because two of its 20 are.
    EXPECT_EQ(antes, "1 S | 2 S | 3 N # 2026/2 1 1 PM | 2026/2 2 1 MP | 2026/2 2 2 PM | 9999/9 50 1 PM # 4 # 2 # "
                     "CGR 2026/1 | CPV 2026/1 | CPV 2026/2 # 1 29 | 2 18");
    // The count is 1 because only the ADU1.1 pre-enrolment of 2026/2 is cancelled.
    ASSERT_EQ(cancela(cgr(), 1), "1");
    // Her Spanish enrolment stays, the course line is no later period; the package of two goes whole.
    EXPECT_EQ(estado(), "1 - | 2 S | 3 N # 2026/2 2 1 MP | 2026/2 2 2 PM | 9999/9 50 1 PM # 0 # 0 # "
                        "CGR 2026/1 | CPV 2026/1 # 1 30 | 2 18");
    // With her flag cleared ANA is out of the list, and BETO is the one flagged student left.
    EXPECT_EQ(controles::wwQryAluCGR(cgr(), adu11(), false).size(), 1);
    const QList<controles::ProxMatricula> proximas = controles::wwQryProxFM(cgr(), "2026/1", 1);
    ASSERT_EQ(proximas.size(), 1);
    EXPECT_EQ(proximas.at(0).SGL_TUR, "ESP1.1");
}

TEST_F(CGRTest, ARefusedRemovalChangesNothing)
{
    const QString antes = estado();
    // BETO's later enrolment is in Spanish, and the removal demands one in the language of the
    // class he would leave.
    EXPECT_EQ(cancela(cgr(), 2), u"Este aluno não pode ser cancelado, pois não efetuou re-matrícula para um curso "
                                 u"deste idioma.");
    // The separate query must agree with the removal's own rule: false for BETO, who was just
    // refused, and true for ANA.
    EXPECT_FALSE(controles::QryVerifRemat(cgr(), {"2026/1", 1, 1, 1, 2}));
    EXPECT_TRUE(controles::QryVerifRemat(cgr(), {"2026/1", 1, 1, 1, 1}));
    EXPECT_EQ(cancela(cgr(), 3), u"Esta matrícula não está no controle de rematrícula desta filial.");
    // The right is checked by the server call itself: this user holds MitCPV, and ANA would
    // otherwise qualify.
    EXPECT_EQ(cancela(usuario("SEMCGR", {"MitCPV"}), 1), u"Usuário sem permissão para este controle.");
    // A later pre-enrolment that cannot be cancelled refuses the whole call, naming it.
    sql("UPDATE TbFF SET Cod_Bxa = 77 WHERE Num_Per = '2026/2' AND Num_Par = 1");
    EXPECT_EQ(cancela(cgr(), 1), u"A pré-matrícula do período 2026/2, turma ADU1.1, não pode ser cancelada: A "
                                 u"pré-matrícula possui parcelas pagas ou isentas e não pode ser cancelada.");
    // The settled instalment does not disturb this comparison, since estado() counts the
    // instalments without reading Cod_Bxa.
    EXPECT_EQ(estado(), antes);
}

// A removal takes the enrolment it changes before any later pre-enrolment, as a receipt of instalments of both
// takes them: while a receipt holds the enrolment, the removal waits holding nothing, and the receipt goes on.
TEST_F(CGRTest, ARemovalAndAReceiptOfBothEnrolmentsNeverWaitOnEachOtherCrosswise)
{
    const QString login = criaUsuario("CGRPAR", "SENHA12", {"MitCGR"});
    // Plays the part of the receipt: it takes the same two row locks by hand, the older enrolment
    // first.
    db::Connection recibo("CGR_RECIBO");
    recibo.open(database->admin());
    db::Transaction t(recibo);
    // FOR NO KEY UPDATE conflicts with another update of the row but still lets foreign key checks
    // against it through.
    recibo.execute("SELECT 1 FROM TbMatricula WHERE Num_Per = '2026/1' AND Cod_Cur = 1 AND Num_Niv = 1 "
                   "AND Num_Tur = 1 AND Cod_Alu = 1 FOR NO KEY UPDATE");
    // The parameters are worked out on this thread and captured by value; the connection itself is
    // created and used wholly inside the other thread.
    auto remocao = std::async(std::launch::async, [params = database->as(login, CodificaSenha("SENHA12"))] {
        db::Connection c("CGR_REMOCAO");
        c.open(params);
        return cancela(c, 1);
    });
    // The second lock may be tried only once the removal is known to be waiting; earlier, the test
    // could pass without the two ever meeting.
    ASSERT_TRUE(testsupport::aguardaBloqueio(database->admin(), remocao));
    // Had the removal locked the 2026/2 row before waiting for the 2026/1 one, each side would
    // hold what the other wants and PostgreSQL would abort one of them with a deadlock error.
    EXPECT_NO_THROW(recibo.execute("SELECT 1 FROM TbMatricula WHERE Num_Per = '2026/2' AND Cod_Cur = 1 "
                                   "AND Num_Niv = 1 AND Num_Tur = 1 AND Cod_Alu = 1 FOR NO KEY UPDATE"));
    // The commit releases both rows. It has to precede get(), which would otherwise wait for a
    // removal that is itself waiting for this transaction.
    t.commit();
    EXPECT_EQ(remocao.get(), "1");
}

TEST_F(CGRTest, TheFlaggedStudentsOfAClassWithTheirLaterEnrolments)
{
    QList<controles::AlunoCGR> alunos = controles::wwQryAluCGR(cgr(), adu11(), false);
    ASSERT_EQ(alunos.size(), 2);  // CAIO is not flagged
    EXPECT_EQ(alunos.at(0).Nom_Alu, "ANA SOUZA");
    EXPECT_EQ(alunos.at(0).Rst_Con, "VAI PENSAR");  // the CGR result, not the CPV one
    EXPECT_EQ(alunos.at(0).Dat_Con, QDate(2026, 6, 20));
    EXPECT_EQ(alunos.at(0).Resp, u"O PRÓPRIO");
    // BETO has no result row, so he is still listed, with an empty result.
    EXPECT_EQ(alunos.at(1).Rst_Con, "");
    // The last argument narrows the list to failed students: ANA closed with REPR, BETO with APR.
    alunos = controles::wwQryAluCGR(cgr(), adu11(), true);
    ASSERT_EQ(alunos.size(), 1);
    EXPECT_EQ(alunos.at(0).Flg_Fec, "REPR");

    const QList<controles::ProxMatricula> proximas = controles::wwQryProxFM(cgr(), "2026/1", 1);
    // ANA has three enrolments after 2026/1 in text order, but the course line's 9999/9 is left
    // out here.
    ASSERT_EQ(proximas.size(), 2);
    EXPECT_EQ(proximas.at(0).NumPer, "2026/2");
    EXPECT_EQ(proximas.at(0).SGL_TUR, "ADU1.1");
    EXPECT_EQ(proximas.at(0).Status, u"Pré-Matriculado");
    EXPECT_EQ(proximas.at(0).Dat_ValPreMat, QDate(2026, 7, 20));
    EXPECT_EQ(proximas.at(0).Num_VagDsp, "29");

    // Classes are listed whether or not they hold flagged students: ADU1.2 has no enrolment at
    // all.
    ASSERT_EQ(controles::QryTurmasdoPeriodo(cgr(), "2026/1").size(), 2);
    const QList<controles::NivelCGR> niveis = controles::QryNiveisTurPer(cgr(), "2026/2");
    ASSERT_EQ(niveis.size(), 2);
    EXPECT_EQ(niveis.at(1).Sgl_Niv, "ESP1");
}

TEST_F(CGRTest, TheReportHasARowPerLaterEnrolment)
{
    // Turns the Spanish enrolment into a transfer, to check that such a row stays in the report
    // with its own label.
    sql("UPDATE TbMatricula SET Flg_Mat = 'TR' WHERE Num_Per = '2026/2' AND Cod_Cur = 2 AND Cod_Alu = 1");
    // Given a class, the report covers that class alone. Three rows come out: two for ANA, one per
    // later enrolment, and one for BETO.
    QList<controles::LinhaImpCGR> linhas = controles::QryImpCGR(cgr(), "2026/1", &adu11(), false);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas.at(0).aluno.Nom_Alu, "ANA SOUZA");
    EXPECT_EQ(linhas.at(0).proxima.SGL_TUR, "ADU1.1");
    EXPECT_EQ(linhas.at(1).proxima.Status, "Transfer. p/ outra unidade");
    EXPECT_EQ(linhas.at(2).aluno.Nom_Alu, "BETO LIMA");
    EXPECT_EQ(linhas.at(2).proxima.SGL_TUR, "ESP1.1");
    sql("DELETE FROM TbMatricula WHERE Cod_Alu = 2 AND Num_Per = '2026/2'");
    // A null class means every class of the period. With failed students only, BETO's row drops
    // out and ANA's two remain.
    linhas = controles::QryImpCGR(cgr(), "2026/1", nullptr, true);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas.at(0).turma.SGL_TUR, "ADU1.1");
    // BETO now has no later enrolment but keeps one row, marked by temProxima being false, so
    // flagged students do not vanish from the print.
    linhas = controles::QryImpCGR(cgr(), "2026/1", nullptr, false);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_FALSE(linhas.at(2).temProxima);
}

// The screen: the classes of the period, the flagged students of the current one and the current student's
// later enrolments; a student who did not re-enrol in the language is refused, one who did leaves the list.
TEST_F(CGRTest, TheScreenRemovesAReEnrolledStudent)
{
    entraNaCampanha("CGRTELA");
    std::unique_ptr<TFrmCGR> f(new TFrmCGR);
    ASSERT_EQ(f->GrdTurmas->rowCount(), 2);
    ASSERT_EQ(f->GrdAlunos->rowCount(), 2);
    EXPECT_EQ(f->GrdAlunos->item(0, TFrmCGR::kColunaResultado)->text(), "VAI PENSAR");
    EXPECT_EQ(f->GrdProxFM->rowCount(), 2);
    // Toggling the box reloads the students at once, with no separate refresh.
    f->ChkReprovados->setChecked(true);
    EXPECT_EQ(f->GrdAlunos->rowCount(), 1);
    f->ChkReprovados->setChecked(false);

    ui::ScriptedPrompts prompts;
    // The removal acts on the grid's current row; row 1 is BETO, who is refused with the server's
    // wording.
    f->GrdAlunos->setCurrentCell(1, 0);
    f->CancelaAluno();
    EXPECT_EQ(prompts.texts().join('#'), u"Este aluno não pode ser cancelado, pois não efetuou re-matrícula para um "
                                         u"curso deste idioma.");
    prompts.clear();
    f->GrdAlunos->setCurrentCell(0, 0);
    // One answer is scripted, and it is used up by the first call, which must leave the flag at
    // 'S'. The second call has no scripted answer left and goes ahead.
    prompts.answer(ui::Answer::No);
    f->CancelaAluno();
    EXPECT_EQ(linhas("SELECT Flg_CGR FROM TbMatricula WHERE Num_Per = '2026/1' AND Cod_Alu = 1"), "S");
    f->CancelaAluno();
    EXPECT_EQ(prompts.texts().last(), u"Confirma cancelamento do aluno no CGR?");
    // After the removal the list is reloaded and the row below moves up, so the selection and the
    // later enrolments now belong to BETO.
    ASSERT_EQ(f->GrdAlunos->rowCount(), 1);
    EXPECT_EQ(f->Alunos().at(0).Nom_Alu, "BETO LIMA");
    EXPECT_EQ(f->GrdAlunos->currentRow(), 0);
    EXPECT_EQ(f->Proximas().size(), 1);  // BETO's Spanish pre-enrolment
    EXPECT_EQ(linhas("SELECT count(*) FROM TbMatricula WHERE Cod_Alu = 1 AND Num_Per = '2026/2'"), "1");
}

// The period's first class has no flagged students: the screen opens on the first class that has.
TEST_F(CGRTest, OpensOnTheFirstClassWithStudentsInTheControl)
{
    // Moves every 2026/1 enrolment to class 2, which leaves ADU1.1 empty.
    sql("UPDATE TbMatricula SET Num_Tur = 2 WHERE Num_Per = '2026/1'");
    entraNaCampanha("CGRPRIM");
    std::unique_ptr<TFrmCGR> f(new TFrmCGR);
    ASSERT_EQ(f->GrdTurmas->rowCount(), 2);
    EXPECT_EQ(f->GrdTurmas->currentRow(), 1);
    EXPECT_EQ(f->GrdAlunos->rowCount(), 2);
    EXPECT_EQ(f->CbxNivel->currentText(), "ADU1");
}

// FI (as the complete record's caller), HE and the rest act on the current student and are off without students.
TEST_F(CGRTest, TheRecordButtonsOpenTheCurrentStudent)
{
    entraNaCampanha("CGRREG");
    // Named variables, so that both replacement screens stay alive for the whole test.
    const TelaFalsa fi("TFrmFI"), he("TFrmHE");
    QStringList abertas;
    // The handler notes the properties each opened dialog was given and closes it as accepted, so
    // the clicks below return.
    prompts.onDialog([&](QDialog& d) {
        abertas << QStringLiteral("%1 %2 %3").arg(d.property("CodAluno").toString(), d.property("Origem").toString(),
                                                  d.property("NomAluno").toString());
        return int(QDialog::Accepted);
    });
    std::unique_ptr<TFrmCGR> f(new TFrmCGR);
    ASSERT_EQ(f->GrdAlunos->rowCount(), 2);
    f->GrdAlunos->setCurrentCell(1, 0);
    const controles::AlunoCGR a = f->Alunos().at(1);
    f->findChild<QPushButton*>("BtnFI")->click();
    f->findChild<QPushButton*>("BtnHE")->click();
    // The two screens receive different data. For BETO, student 2, FI gives "2 FCA " with an
    // origin and no name, while HE gives "2  BETO LIMA" with a name and an empty origin, hence the
    // two spaces.
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("%1 FCA ").arg(a.chave.Cod_Alu),
                                    QStringLiteral("%1  %2").arg(a.chave.Cod_Alu).arg(a.Nom_Alu)}));
    // The second class has no enrolments, so its list is empty and the four buttons should turn
    // off.
    f->ChkReprovados->setChecked(true);
    f->GrdTurmas->setCurrentCell(1, 0);
    for (const char* botao : {"BtnFI", "BtnFF", "BtnHE", "BtnLIEV"})
        EXPECT_EQ(f->findChild<QPushButton*>(botao)->isEnabled(), !f->Alunos().isEmpty()) << botao;
}

// Printing every class: one printer set-up (cancelled: nothing printed), then one job per class with flagged
// students, each with the later-enrolment blocks of its students.
TEST_F(CGRTest, PrintingEveryClass)
{
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', '2026-02-01', '2026-06-30'), "
        "('2026/2', '2026-08-01', '2026-12-10'), ('2026/3', '2027-02-01', '2027-06-30')");
    // A third class without enrolments, to show that printing every class skips the empty ones.
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) VALUES "
        "('2026/1', 1, 1, 3, '6', 'CTR', 30, 30)");
    // With BETO moved, ADU1.1 and ADU1.2 have one flagged student each, so two jobs are expected.
    sql("UPDATE TbMatricula SET Num_Tur = 2 WHERE Num_Per = '2026/1' AND Cod_Alu = 2");
    entraComo(criaUsuario("CGRIMP", "SENHA12", {"MitCGR"}));
    App::instance().session().Num_PerAtu = "2026/1";
    App::instance().session().sNumPerLV = "9999/9";
    std::unique_ptr<TFrmCGR> f(new TFrmCGR);
    ASSERT_EQ(f->GrdTurmas->rowCount(), 3);

    const std::optional<report::PageModel> turma = f->ModeloTurma();
    ASSERT_TRUE(turma);
    const QStringList t = turma->pages.at(0).texts();
    // ANA is the one flagged student left in ADU1.1, and the heading appears once for each of her
    // two later enrolments.
    EXPECT_EQ(t.count(u"Matrículas para próximo(s) período(s):"), 2) << t.join('#').toStdString();
    EXPECT_TRUE(t.contains(u"Turma: ADU1.1"));
    EXPECT_EQ(testsupport::textosIlegiveis(*turma), QStringList());

    QTemporaryDir pasta;
    ui::ScriptedPrompts prompts;
    // Captured by reference, so the same handler first cancels the printer set-up and later
    // accepts it.
    bool imprime = false;
    QString oferecido;
    prompts.onDialog([&](QDialog& d) {
        // Two kinds of dialog arrive here: first the choice of what to print, answered with every
        // class, then the printer set-up. Anything else makes the reference cast below throw and
        // fails the test.
        if (auto* e = qobject_cast<TFrmEscolhaImpressao*>(&d)) {
            e->RbtTodos->setChecked(true);
            e->BtnOK->click();
            return e->result();
        }
        auto& impressora = dynamic_cast<QPrintDialog&>(d);
        // The offered name has to be read before the lines below replace it with a path in the
        // temporary folder.
        oferecido = QFileInfo(impressora.printer()->outputFileName()).fileName();
        impressora.printer()->setOutputFormat(QPrinter::PdfFormat);
        impressora.printer()->setOutputFileName(pasta.filePath("cgr.pdf"));
        return int(imprime ? QDialog::Accepted : QDialog::Rejected);
    });
    EXPECT_EQ(f->Imprimir(), 0);
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    // The title's "/" would make the offered file a path the dialog refuses.
    EXPECT_EQ(oferecido, QStringLiteral("CGR - CONTROLE GERAL DE PRÉ-M-REMATRÍCULA.pdf"));
    imprime = true;
    EXPECT_EQ(f->Imprimir(), 2);
    // The chosen cgr.pdf serves as a pattern: the class goes between the name and the extension,
    // so one job does not overwrite another.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList({"cgr-ADU1.1.pdf", "cgr-ADU1.2.pdf"}));
    EXPECT_EQ(prompts.texts().last(), "Documentos gravados em " + pasta.path() + ", um arquivo por turma.");

    // A class without flagged students prints nothing and says so.
    f->GrdTurmas->setCurrentCell(2, 0);
    prompts.clear();
    // An empty optional, not an empty document, tells the caller that there is nothing to print.
    EXPECT_FALSE(f->ModeloTurma());
    EXPECT_EQ(prompts.texts().join('#'), u"Não há alunos nesta turma/nível para imprimir.");
}

TEST_F(CGRTest, TheLetterSpeaksToTheStudent)
{
    // There is no WHERE clause: both letters below get the same address.
    sql("UPDATE TbAlunos SET End_Res = 'RUA A, 1', Bai_Res = 'CENTRO', Cid_Res = 'NITERÓI', UF_Res = 'RJ', "
        "CEP_Res = '24000-000'");
    entraComo(criaUsuario("CGRCARTA", "SENHA12", {"MitCGR"}));
    QStringList t = TFrmImEstRem::Gera(1).pages.at(0).texts();
    EXPECT_TRUE(t.contains(u"Prezada amiga, ANA SOUZA")) << t.join('#').toStdString();
    // The lines are joined because contains() on a list matches whole entries, while this word
    // sits inside a longer text.
    EXPECT_TRUE(t.join(' ').contains(u"conduzi-la"));
    EXPECT_TRUE(t.contains(u"Há algum problema ? Estamos à sua disposição para conversarmos. Venha !"));
    EXPECT_TRUE(t.contains(u"CEP : 24000-000"));
    // The second letter checks the masculine forms, in the greeting as well as in the pronoun of
    // the body.
    t = TFrmImEstRem::Gera(2).pages.at(0).texts();
    EXPECT_TRUE(t.contains(u"Prezado amigo, BETO LIMA"));
    EXPECT_TRUE(t.join(' ').contains(u"conduzi-lo"));
}
