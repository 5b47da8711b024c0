#include "core/session/TFrmLogin.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/settings/AdminSecret.h"
#include "tests/core/CoreFixture.h"

#include <QFile>

// A branch database of the first delivery, opened from a workstation that keeps no administrator's login: the
// login asks for the update before it uses anything of this release, and a user of that database logs in once
// the update is done.
class LoginVersaoAnteriorTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_FALSE(settings::AdminSecret::read());
        QFile dump(RADEZE_TEST_FIXTURES "/previous_release_schema.sql");
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
        anterior = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::Contents::Empty);
        banco = std::make_unique<db::Connection>("versao-anterior");
        banco->open(anterior->admin());
        banco->execute(QString::fromUtf8(dump.readAll()));
        // Its branch, and an ordinary user as that release's access register left him: his login with the
        // password in the form the server checks, his row with its bcrypt digest.
        usuario = testLogin("ANTIGO");
        const QString senha = CodificaSenha("SENHA1");
        banco->execute("INSERT INTO dbo.TbUnidades (Sgl_Uni, Nom_Ope, UF) VALUES ('ANT', 'FILIAL ANTIGA', 'RJ');"
                       "INSERT INTO dbo.TbParametros (Sgl_Uni, Num_PerAtu, Flg_GruFran, nNumVrs) VALUES ('ANT', '2026/3', 'F', 2.2);"
                       "INSERT INTO dbo.TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (77, 'SECRETARIA', 'N')");
        db::Query papel(*banco, "SELECT format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE \"Usuarios\"', :n::text, :s::text)");
        papel.bind("n", usuario).bind("s", senha).exec();
        papel.first();
        banco->execute(papel.value(0).asString());
        db::Query linha(*banco, "INSERT INTO dbo.TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit) "
                                "VALUES (77, 77, :n, public.crypt(:s, public.gen_salt('bf')), 'A')");
        linha.bind("n", usuario).bind("s", senha).exec();
        App::instance().setBranchParams(anterior->admin());
    }
    void TearDown() override
    {
        App::instance().DtbRADEZE().close();
        banco.reset();
        anterior.reset();
        CoreTest::TearDown();
    }
    bool atual() { return server::DatabaseBuilder().upToDate(*banco, false); }

    std::unique_ptr<testsupport::TestDatabase> anterior;
    std::unique_ptr<db::Connection> banco;
    QString usuario;
};

TEST_F(LoginVersaoAnteriorTest, TheLoginAsksForTheUpdateAndTheUserLogsInAfterIt)
{
    // Declined: the login ends and the database stays as it was.
    prompts.answer(ui::Answer::No);
    auto login = entraPeloLogin(usuario, "SENHA1");
    EXPECT_FALSE(App::instance().session().LoginOk);
    EXPECT_EQ(login->result(), QDialog::Rejected);
    ASSERT_EQ(prompts.texts().size(), 1) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(prompts.texts()[0].startsWith("O banco de dados precisa ser atualizado para esta versão do Marvesta."));
    EXPECT_FALSE(App::instance().DtbRADEZE().isOpen());
    EXPECT_FALSE(atual());

    // Agreed, with the administrator's password: the database is updated and the login goes on with it.
    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    prompts.answerSecret(testsupport::TestServer::admin().password);
    login = entraPeloLogin(usuario, "SENHA1");
    EXPECT_TRUE(App::instance().session().LoginOk) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(prompts.shown().size(), 2) << prompts.texts().join('|').toStdString();  // the question, the password
    EXPECT_EQ(App::instance().session().Sgl_Uni, "ANT");
    EXPECT_TRUE(atual());
    // The row of the earlier release took the login's verifier at this first login.
    db::Query verificador(*banco, "SELECT Dsc_Snh LIKE 'SCRAM-SHA-256$%' FROM dbo.TbUsuarios WHERE Cod_Usu = 77");
    verificador.exec();
    ASSERT_TRUE(verificador.first());
    EXPECT_EQ(verificador.value(0).asString(), "true");
}
