#include "core/session/Senha.h"
#include "registers/period/TFrmSnhPro.h"
#include "tests/registers/RegistersFixture.h"

#include <QLineEdit>
#include <QPushButton>

// An extra lesson of teacher 5, whose program user logs in with "SENHA12", confirmed through the server by
// a secretary connected as a plain program user.
class AulaExtraTest : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        professor_ = createUser("PROFAE", "SENHA12");
        sql(QStringLiteral("UPDATE TbUsuarios SET Cod_Pro = 5 WHERE Nom_Usu = '%1'").arg(professor_));
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES "
            "(5, 'PROFESSOR', 'PROF', 'A', 'M', 'R', 'C', 'RJ', '1')");
        sql("INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt) VALUES "
            "('2004/1', 4, 1, 1, '2004-03-10', 5, 'N'), ('2004/1', 4, 1, 1, '2004-03-11', 7, 'N')");
        secretaria_ = createUser("SECAE", "SENHA34");
        conexao_ = std::make_unique<db::Connection>("SECRETARIA_AE");
        conexao_->open(database->as(secretaria_, CodificaSenha("SENHA34")));
    }
    void TearDown() override
    {
        conexao_.reset();
        RegistersTest::TearDown();
    }

    // The confirmation as the screen sends it: the password apart from the statement.
    int confirma(const QString& senhaDigitada, int codPro = 5, const QString& data = "2004-03-10")
    {
        const QSqlRecord r = conexao_->execParams(
            "SELECT SpConfirmaAulaExtra($1, $2::smallint, $3::smallint, $4::smallint, $5::date, $6::integer, $7)",
            {"2004/1", 4, 1, 1, data, codPro, CodificaSenha(senhaDigitada)});
        return r.value(0).toInt();
    }
    QString confirmada(const QString& data = "2004-03-10")
    {
        return um(QStringLiteral("SELECT Flg_Pgt FROM TbAulaExtra WHERE Dat_Aul = '%1'").arg(data));
    }
    void comoSecretaria(const QString& comando) { conexao_->execute(comando); }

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
    EXPECT_THROW(confirma("SENHA12", 5, "2004-03-12"), db::DbError);
    // The failures are not for users to read.
    EXPECT_THROW(comoSecretaria("SELECT * FROM TbFalhaConfAula"), db::DbError);
}

TEST_F(AulaExtraTest, AConfirmedLessonStaysAsItIs)
{
    // No user writes the confirmation himself.
    EXPECT_THROW(comoSecretaria("UPDATE TbAulaExtra SET Flg_Pgt = 'S' WHERE Cod_Pro = 7"), db::DbError);
    EXPECT_THROW(comoSecretaria("INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt) "
                                "VALUES ('2004/1', 4, 1, 1, '2004-03-12', 7, 'S')"),
                 db::DbError);
    EXPECT_EQ(confirma("SENHA12"), 0);
    for (const char* comando : {"UPDATE TbAulaExtra SET Flg_Pgt = 'N' WHERE Cod_Pro = 5",
                                "UPDATE TbAulaExtra SET Dat_Aul = '2004-03-15' WHERE Cod_Pro = 5",
                                "DELETE FROM TbAulaExtra WHERE Cod_Pro = 5"})
        EXPECT_THROW(comoSecretaria(comando), db::DbError) << comando;
    EXPECT_EQ(confirmada(), "S");
    // An unconfirmed lesson is the user's to change.
    comoSecretaria("DELETE FROM TbAulaExtra WHERE Cod_Pro = 7");
    EXPECT_EQ(um("SELECT count(*) FROM TbAulaExtra"), "1");
}

// The prompt as the classes register opens it, on the secretary's own connection.
TEST_F(AulaExtraTest, ThePromptConfirmsWithTheRightPasswordAndClosesAfterThreeWrongOnes)
{
    App::instance().DtbRADEZE().close();
    App::instance().DtbRADEZE().open(database->as(secretaria_, CodificaSenha("SENHA34")));
    const TFrmSnhPro::Aula aula{"2004/1", 4, 1, 1, QDate(2004, 3, 10), 5};

    TFrmSnhPro semUsuario;
    EXPECT_EQ(semUsuario.Verifica({"2004/1", 4, 1, 1, QDate(2004, 3, 11), 7}), 1);
    EXPECT_EQ(prompts.texts(), QStringList{"Professor não é usuário do sistema."});

    QStringList senhas;
    // Types the passwords one by one until the prompt closes.
    prompts.onDialog([&senhas](QDialog& d) { return digitaSenhas(d, senhas); });
    senhas = {"ERRADA1", "SENHA12"};
    prompts.clear();
    TFrmSnhPro certa;
    EXPECT_EQ(certa.Verifica(aula), 0);
    EXPECT_EQ(prompts.texts(), QStringList{"Senha Inválida."});
    EXPECT_EQ(confirmada(), "S");

    sql("UPDATE TbAulaExtra SET Flg_Pgt = 'N'");
    sql("DELETE FROM TbFalhaConfAula");
    senhas = {"ERRADA1", "ERRADA2", "ERRADA3", "SENHA12"};
    prompts.clear();
    TFrmSnhPro errada;
    EXPECT_EQ(errada.Verifica(aula), 3);
    EXPECT_EQ(prompts.texts(), (QStringList{"Senha Inválida.", "Senha Inválida.", "Senha Inválida."}));
    EXPECT_EQ(confirmada(), "N");
}
