#include "core/session/TFrmIniSis.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/settings/AdminSecret.h"
#include "tests/core/CoreFixture.h"

// A branch server whose workstation holds no administrator login: after the login, a database behind the
// program's scripts is updated once the user agrees and gives the administrator's password; declined, nothing
// changes and the program does not go on.
class AtualizaEstruturaTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        sql("DELETE FROM TbImpressaoScripts");  // as a database the last release left
        sql("DROP FUNCTION FnConfereSenha(varchar, varchar)");
        abreSessaoFilial();
    }
    bool atual() { return server::DatabaseBuilder().upToDate(*adminConnection, false); }
    QString funcao()
    {
        db::Query q(*adminConnection, "SELECT to_regproc('dbo.fnconferesenha') IS NOT NULL");
        q.exec();
        q.first();
        return q.value(0).asString();
    }
};

TEST_F(AtualizaEstruturaTest, AskedAfterTheLoginAndRunOnTheAdministratorsLogin)
{
    prompts.answer(ui::Answer::Yes);
    prompts.answerSecret(testsupport::TestServer::admin().password);
    EXPECT_TRUE(App::instance().atualizaEstrutura(true, PedeSenhaSupervisor));
    ASSERT_EQ(prompts.shown().size(), 2);  // the question, then the password
    EXPECT_TRUE(prompts.texts()[0].startsWith("O banco de dados precisa ser atualizado"));
    EXPECT_TRUE(atual());
    EXPECT_EQ(funcao(), "true");
    EXPECT_FALSE(App::instance().DtbVLSUPER().isOpen());

    prompts.clear();
    EXPECT_TRUE(App::instance().atualizaEstrutura(true, PedeSenhaSupervisor));  // up to date: one query, no question
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(AtualizaEstruturaTest, DeclinedLeavesTheDatabaseAsItWas)
{
    prompts.answer(ui::Answer::No);
    EXPECT_FALSE(App::instance().atualizaEstrutura(true, PedeSenhaSupervisor));
    EXPECT_FALSE(atual());
    EXPECT_EQ(funcao(), "false");
}

// With the administrator login stored on the workstation the update runs before the login, without a question;
// without it, the check before the login leaves the database for the one after.
TEST_F(AtualizaEstruturaTest, BeforeTheLoginOnlyWithTheStoredAdministratorLogin)
{
    EXPECT_TRUE(App::instance().atualizaEstrutura(false, PedeSenhaSupervisor));
    EXPECT_FALSE(atual());
    settings::AdminSecret::write({"sa", testsupport::TestServer::admin().password});
    EXPECT_TRUE(App::instance().atualizaEstrutura(false, PedeSenhaSupervisor));
    EXPECT_TRUE(atual());
    EXPECT_EQ(funcao(), "true");
    EXPECT_TRUE(prompts.shown().isEmpty());
}
