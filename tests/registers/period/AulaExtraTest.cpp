#include "platform/db/Senha.h"
#include "registers/period/TFrmSnhPro.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/Recusa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kSoProfessor = "42501 Somente o professor confirma a aula extra para pagamento, com a sua senha.";
}

// An extra lesson of teacher 5, whose program user logs in with "SENHA12" and holds no right, confirmed
// through the server by a secretary who holds only the classes register.
class AulaExtraTest : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        professor_ = criaUsuario("PROFAE", "SENHA12");
        sql(QStringLiteral("UPDATE TbUsuarios SET Cod_Pro = 5 WHERE Nom_Usu = '%1'").arg(professor_));
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES "
            "(5, 'PROFESSOR', 'PROF', 'A', 'M', 'R', 'C', 'RJ', '1')");
        sql("INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt) VALUES "
            "('2004/1', 4, 1, 1, '2004-03-10', 5, 'N'), ('2004/1', 4, 1, 1, '2004-03-11', 7, 'N')");
        secretaria_ = criaUsuario("SECAE", "SENHA34", {"MitCadTur"});
        conexao_ = std::make_unique<db::Connection>("SECRETARIA_AE");
        conexao_->open(database->as(secretaria_, CodificaSenha("SENHA34")));
    }
    void TearDown() override
    {
        conexao_.reset();
        RegistersTest::TearDown();
    }

    static TFrmSnhPro::Aula aula(int codPro = 5, const QString& data = "2004-03-10")
    {
        return {"2004/1", 4, 1, 1, QDate::fromString(data, Qt::ISODate), codPro};
    }
    // The confirmation as the prompt makes it on the secretary's connection.
    int confirma(const QString& senhaDigitada, int codPro = 5, const QString& data = "2004-03-10")
    {
        return TFrmSnhPro::Confirma(*conexao_, aula(codPro, data), senhaDigitada);
    }
    QString confirmada(const QString& data = "2004-03-10")
    {
        return um(QStringLiteral("SELECT Flg_Pgt FROM TbAulaExtra WHERE Dat_Aul = '%1'").arg(data));
    }
    // The secretary's statement: the server's refusal ("SQLSTATE message"), or "" when it ran.
    QString comoSecretaria(const QString& comando)
    {
        return testsupport::recusa([&] { conexao_->execute(comando); });
    }

    QString professor_, secretaria_;
    std::unique_ptr<db::Connection> conexao_;
};

TEST_F(AulaExtraTest, OnlyTheTeachersPasswordConfirmsAndThreeFailuresBlockHim)
{
    EXPECT_EQ(confirma("ERRADA1"), 4);
    EXPECT_EQ(confirmada(), "N");
    EXPECT_EQ(confirma("SENHA12"), 0);
    EXPECT_EQ(confirmada(), "S");
    // Failures are kept without the password.
    EXPECT_EQ(um("SELECT Cod_Pro || ' ' || Nom_Usu FROM TbFalhaConfAula"), "5 " + secretaria_);

    sql("UPDATE TbAulaExtra SET Flg_Pgt = 'N'");
    EXPECT_EQ(confirma("ERRADA2"), 4);
    EXPECT_EQ(confirma("ERRADA3"), 4);
    EXPECT_EQ(confirma("SENHA12"), 5);
    EXPECT_EQ(confirmada(), "N");
    // Fifteen minutes later he confirms again.
    sql("UPDATE TbFalhaConfAula SET Dat_Fal = Dat_Fal - interval '16 minutes'");
    EXPECT_EQ(confirma("SENHA12"), 0);

    // A teacher without a program user, or with an inactive one, cannot confirm.
    EXPECT_EQ(confirma("SENHA12", 7, "2004-03-11"), 1);
    sql(QStringLiteral("UPDATE TbUsuarios SET Flg_Sit = 'I' WHERE Nom_Usu = '%1'").arg(professor_));
    sql("UPDATE TbAulaExtra SET Flg_Pgt = 'N'");
    EXPECT_EQ(confirma("SENHA12"), 2);
    // A lesson not stored yet is not confirmed.
    EXPECT_EQ(testsupport::recusa([&] { confirma("SENHA12", 5, "2004-03-12"); }),
              "P0002 Grave a aula antes de confirmá-la para pagamento.");
    // The failures are not for users to read, nor their numbers to set.
    EXPECT_EQ(comoSecretaria("SELECT * FROM TbFalhaConfAula"), "42501 permission denied for table tbfalhaconfaula");
    EXPECT_EQ(comoSecretaria("SELECT setval('dbo.sqtbfalhaconfaula', 1)"),
              "42501 permission denied for sequence sqtbfalhaconfaula");
}

TEST_F(AulaExtraTest, AConfirmedLessonStaysAsItIs)
{
    // No user writes the confirmation himself.
    EXPECT_EQ(comoSecretaria("UPDATE TbAulaExtra SET Flg_Pgt = 'S' WHERE Cod_Pro = 7"), kSoProfessor);
    EXPECT_EQ(comoSecretaria("INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt) "
                             "VALUES ('2004/1', 4, 1, 1, '2004-03-12', 7, 'S')"),
              kSoProfessor);
    EXPECT_EQ(confirma("SENHA12"), 0);
    for (const char* comando : {"UPDATE TbAulaExtra SET Flg_Pgt = 'N' WHERE Cod_Pro = 5",
                                "UPDATE TbAulaExtra SET Dat_Aul = '2004-03-15' WHERE Cod_Pro = 5",
                                "DELETE FROM TbAulaExtra WHERE Cod_Pro = 5"})
        EXPECT_EQ(comoSecretaria(comando),
                  "42501 Aula extra já confirmada para pagamento não pode ser alterada nem excluída.")
            << comando;
    EXPECT_EQ(confirmada(), "S");
    // An unconfirmed lesson is the user's to change.
    EXPECT_EQ(comoSecretaria("DELETE FROM TbAulaExtra WHERE Cod_Pro = 7"), "");
    EXPECT_EQ(um("SELECT count(*) FROM TbAulaExtra"), "1");
}

// The prompt as the classes register opens it, on the secretary's own connection.
TEST_F(AulaExtraTest, ThePromptConfirmsWithTheRightPasswordAndClosesAfterThreeWrongOnes)
{
    App::instance().DtbRADEZE().close();
    App::instance().DtbRADEZE().open(database->as(secretaria_, CodificaSenha("SENHA34")));
    const TFrmSnhPro::Aula licao = aula();

    TFrmSnhPro semUsuario;
    EXPECT_EQ(semUsuario.Verifica(aula(7, "2004-03-11")), 1);
    EXPECT_EQ(prompts.texts(), QStringList{"Professor não é usuário do sistema."});

    QStringList senhas;
    // Types the passwords one by one until the prompt closes.
    prompts.onDialog([&senhas](QDialog& d) { return digitaSenhas(d, senhas); });
    senhas = {"ERRADA1", "SENHA12"};
    prompts.clear();
    TFrmSnhPro certa;
    EXPECT_EQ(certa.Verifica(licao), 0);
    EXPECT_EQ(prompts.texts(), QStringList{"Senha Inválida."});
    EXPECT_EQ(confirmada(), "S");

    sql("UPDATE TbAulaExtra SET Flg_Pgt = 'N'");
    sql("DELETE FROM TbFalhaConfAula");
    senhas = {"ERRADA1", "ERRADA2", "ERRADA3", "SENHA12"};
    prompts.clear();
    TFrmSnhPro errada;
    EXPECT_EQ(errada.Verifica(licao), 3);
    EXPECT_EQ(prompts.texts(), (QStringList{"Senha Inválida.", "Senha Inválida.", "Senha Inválida."}));
    EXPECT_EQ(confirmada(), "N");
}

// The confirmation is stored only in a session of the teacher's own login, for an attempt a user with the
// classes register started.
TEST_F(AulaExtraTest, OnlyTheTeachersOwnSessionStoresTheConfirmation)
{
    const QString inicia = "SELECT Num_Tentativa FROM SpIniciaConfAulaExtra('2004/1', 4::smallint, 1::smallint, "
                           "1::smallint, '2004-03-10', 5)";
    const QString confirmaCom = "SELECT SpConfirmaAulaExtra('2004/1', 4::smallint, 1::smallint, 1::smallint, "
                                "'2004-03-10', 5, %1)";
    const QString tentativa = conexao_->execParams(inicia, {}).value(0).toString();
    ASSERT_FALSE(tentativa.isEmpty());
    EXPECT_EQ(testsupport::recusa([&] { conexao_->execParams(confirmaCom.arg(tentativa), {}); }), kSoProfessor);
    EXPECT_EQ(confirmada(), "N");

    db::Connection professor("PROFESSOR_AE");
    professor.open(database->as(professor_, CodificaSenha("SENHA12")));
    // The teacher holds no right of the classes register: he starts nothing himself.
    EXPECT_EQ(testsupport::recusa([&] { professor.execParams(inicia, {}); }),
              "42501 Usuário sem permissão para confirmar aulas extras.");
    EXPECT_EQ(testsupport::recusa([&] { professor.execParams(confirmaCom.arg(tentativa.toLongLong() + 1), {}); }),
              "P0002 A confirmação desta aula extra não foi iniciada.");
    EXPECT_EQ(confirmada(), "N");
    professor.execParams(confirmaCom.arg(tentativa), {});
    EXPECT_EQ(confirmada(), "S");
    EXPECT_EQ(um("SELECT count(*) FROM TbFalhaConfAula"), "0");
}

// With every statement logged, neither a wrong nor the right password of the teacher reaches the server log.
TEST_F(AulaExtraTest, WithEveryStatementLoggedTheServerLogHoldsNoTeachersPassword)
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString certa = "AEC" + pid + "5", errada = "AEE" + pid + "6";
    const QString professor = criaUsuario("PROFLOG", certa);
    sql(QStringLiteral("UPDATE TbUsuarios SET Cod_Pro = 7 WHERE Nom_Usu = '%1'").arg(professor));
    sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES "
        "(7, 'PROFESSORA', 'PROFA', 'A', 'F', 'R', 'C', 'RJ', '1')");

    QFile log(QDir(um("SELECT current_setting('data_directory')")).absoluteFilePath("../server.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    log.seek(log.size());
    sql("ALTER DATABASE \"" + database->name() + "\" SET log_statement = 'all'");
    App::instance().DtbRADEZE().close();
    App::instance().DtbRADEZE().open(database->as(secretaria_, CodificaSenha("SENHA34")));

    const QStringList senhas{errada, certa};
    prompts.onDialog([&senhas](QDialog& d) { return digitaSenhas(d, senhas); });
    TFrmSnhPro prompt;
    EXPECT_EQ(prompt.Verifica(aula(7, "2004-03-11")), 0);
    EXPECT_EQ(confirmada("2004-03-11"), "S");

    const QString registro = QString::fromUtf8(log.readAll());
    for (const char* chamada : {"SpIniciaConfAulaExtra", "SpConfirmaAulaExtra"})
        EXPECT_TRUE(registro.contains(chamada)) << chamada;
    for (const QString& senha : {certa, errada}) {
        EXPECT_FALSE(registro.contains(senha)) << senha.toStdString();
        EXPECT_FALSE(registro.contains(CodificaSenha(senha))) << senha.toStdString();
    }
}

// A lesson's date is one the class can have had: inside its period and not after today, whoever writes it.
TEST_F(AulaExtraTest, ALessonDateOutsideTheClassesPeriodIsRefused)
{
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Dat_PriAul, Dat_UltAul) "
        "VALUES ('2004/1', 4, 1, 1, '246', '2004-02-02', '2004-06-30')");
    const QString insere = "INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt) "
                           "VALUES ('2004/1', 4, 1, 1, '%1', 7, 'N')";
    for (const char* dia : {"1900-01-01", "2999-12-31"})
        EXPECT_EQ(comoSecretaria(insere.arg(dia)),
                  QStringLiteral("23514 A data %1 não é um dia de aula dado no período da turma.")
                      .arg(QDate::fromString(dia, Qt::ISODate).toString("dd/MM/yyyy")));
    EXPECT_EQ(comoSecretaria("UPDATE TbAulaExtra SET Dat_Aul = '1900-01-01' WHERE Cod_Pro = 7"),
              "23514 A data 01/01/1900 não é um dia de aula dado no período da turma.");
    EXPECT_EQ(comoSecretaria(insere.arg("2004-03-12")), "");
}
