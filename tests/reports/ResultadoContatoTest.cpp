/*
 * Checks the note kept for each enrolment and control list about the last contact with a student,
 * stored in TbRstControles. GravaResultado and CancelaResultados change it, LeResultado reads it,
 * RegistraContato puts a dialog in front of the write, and the SQL pieces join it to a list. The
 * right to write, the user and the date are all decided by the server, so the tests work through
 * connections of users with different rights and then read the table back.
 */
#include "core/kit/TFrmDigMemo.h"
#include "platform/db/Query.h"
#include "reports/controls/ResultadoContato.h"
#include "tests/classes/courseline/LirvaneFixture.h"
#include "tests/support/Recusa.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::recusa;

// Students 1 and 2 enrolled in LV1; an enrolment of another branch for student 2 in LV2.
class ResultadoContatoTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        matriculaLV(1, 1);
        matriculaLV(2, 1);
        // Branch 'OUT' makes this enrolment one that exists but must be treated as not found.
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) "
            "VALUES ('9999/9', 50, 2, 1, 2, 'OUT', 'MP', 'N')");
    }

    static controles::ChaveMatricula chave(int codAlu, int numNiv = 1) { return {"9999/9", 50, numNiv, 1, codAlu}; }

    // The stored row of the enrolment and control: "text user's-name date-is-today".
    QString registro(int codAlu, const QString& tipCtr)
    {
        // The date is compared on the server, so the test machine's clock plays no part.
        return linhas(QStringLiteral("SELECT R.Rst_Con, U.Nom_Usu, R.Dat_Con = current_date FROM TbRstControles R "
                                     "LEFT JOIN TbUsuarios U ON U.Cod_Usu = R.Cod_Usu WHERE R.Cod_Alu = %1 "
                                     "AND R.Tip_Ctr = '%2'")
                          .arg(codAlu)
                          .arg(tipCtr));
    }
};

TEST_F(ResultadoContatoTest, RecordedWithTheConnectedUserAndTheServerDate)
{
    const QString ana = criaUsuario("CLVANA", "SENHA12", {"MitCLV"});
    const QString bia = criaUsuario("CLVBIA", "SENHA12", {"MitCLV"});
    controles::GravaResultado(sessao(ana), chave(1), "CLV", "Ligar na sexta");
    EXPECT_EQ(registro(1, "CLV"), QStringLiteral("Ligar na sexta %1 true").arg(ana));
    // Aged by three days, so the true expected next shows that the second write sets the date
    // again.
    sql("UPDATE TbRstControles SET Dat_Con = current_date - 3");
    controles::GravaResultado(sessao(bia), chave(1), "CLV", "Retorna em maio");
    EXPECT_EQ(registro(1, "CLV"), QStringLiteral("Retorna em maio %1 true").arg(bia));
    EXPECT_EQ(linhas("SELECT count(*) FROM TbRstControles"), "1");
    EXPECT_EQ(controles::LeResultado(sessao(ana), chave(1), "CLV"), "Retorna em maio");
    EXPECT_EQ(controles::LeResultado(sessao(ana), chave(1), "CGR"), "");  // another control's list
    EXPECT_EQ(controles::LeResultado(sessao(ana), chave(2), "CLV"), "");
}

TEST_F(ResultadoContatoTest, TheServerGuardsTheResults)
{
    db::Connection& semDireito = usuario("CLVSEM", {"MitCGR"});
    db::Connection& clv = usuario("CLVCOM", {"MitCLV"});
    // 42501 is PostgreSQL's code for insufficient privilege; MitCGR gives no right to the CLV
    // list.
    EXPECT_TRUE(recusa([&] { controles::GravaResultado(semDireito, chave(1), "CLV", "x"); }).startsWith("42501"));
    EXPECT_TRUE(recusa([&] { controles::GravaResultado(clv, chave(2, 2), "CLV", "x"); })
                    .endsWith("Matrícula não encontrada nesta filial."));
    // The key is the same out-of-branch one as above, so this message shows that the control kind
    // is checked before the enrolment.
    EXPECT_TRUE(recusa([&] { controles::GravaResultado(clv, chave(2, 2), "XYZ", "x"); }).contains("desconhecido"));
    // Even a user with the right can't write the table directly, which is what keeps a made-up
    // user or date out of it.
    EXPECT_TRUE(recusa([&] {
                    db::Query(clv, "INSERT INTO TbRstControles (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, "
                                   "Cod_Usu, Rst_Con, Dat_Con) VALUES ('CLV', '9999/9', 50, 1, 1, 1, 1, 'x', '2001-01-01')")
                        .exec();
                }).startsWith("42501"));
    EXPECT_EQ(linhas("SELECT count(*) FROM TbRstControles"), "0");
    controles::GravaResultado(clv, chave(1), "CLV", "ok");
    EXPECT_TRUE(recusa([&] {
                    db::Query(clv, "UPDATE TbRstControles SET Cod_Usu = 1, Dat_Con = '2001-01-01'").exec();
                }).startsWith("42501"));
}

TEST_F(ResultadoContatoTest, UndoingAPreEnrolmentRemovesEveryControlsResult)
{
    controles::GravaResultado(*adminConnection, chave(1), "CLV", "a");
    controles::GravaResultado(*adminConnection, chave(1), "CPV", "b");
    controles::GravaResultado(*adminConnection, chave(2), "CPV", "c");
    // Undoing asks for MitCPV: MitCLV, which is enough to write a CLV result, is refused here.
    EXPECT_TRUE(recusa([&] { controles::CancelaResultados(usuario("CPVSEM", {"MitCLV"}), chave(1)); })
                    .startsWith("42501"));
    // Counts the rows removed: CLV and CPV of student 1. Student 2's stays.
    EXPECT_EQ(controles::CancelaResultados(usuario("CPVCOM", {"MitCPV"}), chave(1)), 2);
    EXPECT_EQ(linhas("SELECT Cod_Alu, Tip_Ctr FROM TbRstControles"), "2 CPV");
}

TEST_F(ResultadoContatoTest, TheContactProcedure)
{
    db::Connection& clv = usuario("CLVMEMO", {"MitCLV"});
    int releituras = 0;
    const auto rele = [&] { ++releituras; };
    QString mostrado;
    // The old text is read before it is overwritten. The table is still empty, so "Antigo" can
    // come from the argument alone.
    prompts.onDialog([&](QDialog& d) {
        auto& memo = dynamic_cast<TFrmDigMemo&>(d);
        mostrado = memo.MemGenerico->toPlainText();
        memo.MemGenerico->setPlainText("Novo texto");
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(controles::RegistraContato(nullptr, clv, chave(1), "CLV", "Antigo", rele));
    EXPECT_EQ(mostrado, "Antigo");
    EXPECT_EQ(linhas("SELECT count(*) FROM TbRstControles"), "0");
    EXPECT_EQ(releituras, 0);

    prompts.onDialog([&](QDialog& d) {
        auto& memo = dynamic_cast<TFrmDigMemo&>(d);
        memo.MemGenerico->setPlainText("Novo texto");
        EXPECT_TRUE(memo.BtnOK->isEnabled());
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(controles::RegistraContato(nullptr, clv, chave(1), "CLV", "Antigo", rele));
    EXPECT_EQ(controles::LeResultado(clv, chave(1), "CLV"), "Novo texto");
    EXPECT_EQ(releituras, 1);
    EXPECT_TRUE(prompts.texts().isEmpty());

    // Refused by the server: the message shown, nothing re-read.
    EXPECT_FALSE(controles::RegistraContato(nullptr, usuario("CLVNAO", {}), chave(2), "CLV", "", rele));
    EXPECT_EQ(prompts.texts(), QStringList{"Usuário sem permissão para este controle."});
    EXPECT_EQ(releituras, 1);
}

TEST_F(ResultadoContatoTest, TheListPiecesGiveOneRowPerEnrolment)
{
    sql("UPDATE TbAlunos SET Flg_Res = 'M', Nom_Mae = 'MARIA' WHERE Cod_Alu = 2");
    // A second enrolment of student 1, in another course: the result must not appear on it, so the
    // join has to match the whole enrolment and not just the student.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) "
        "VALUES ('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N')");
    controles::GravaResultado(*adminConnection, chave(1), "CLV", "feito");
    // Without the filter on Tip_Ctr this second result would list the LV1 enrolment twice.
    controles::GravaResultado(*adminConnection, chave(1), "CGR", "outro");
    db::Query q(*adminConnection,
                QStringLiteral("SELECT M.Cod_Alu, %1, %2, R.Rst_Con FROM TbMatricula M JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu "
                               "JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv %3 "
                               "WHERE M.Sgl_Uni = 'CTR' ORDER BY M.Cod_Alu, M.Cod_Cur")
                    .arg(controles::SqlSiglaTurma("M", "N"), controles::SqlResponsavel("A"),
                         controles::SqlJuntaResultado("M")));
    // The placeholder sits inside the text SqlJuntaResultado returns, so it is bound even though
    // the SQL above doesn't show it.
    q.bind("Tip_Ctr", "CLV").exec();
    QStringList linhasLidas;
    while (q.next())
        linhasLidas << QStringList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(),
                                   q.value(3).isNull() ? "-" : q.value(3).asString()}
                           .join(' ');
    // Flg_Res 'M' gives the mother's name; an enrolment with no result keeps its row, read as
    // null.
    EXPECT_EQ(linhasLidas, (QStringList{"1 ADU1.1 O PRÓPRIO -", "1 LV1 O PRÓPRIO feito", "2 LV1 MARIA -"}));
}
