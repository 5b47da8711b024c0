// The branch's parameter row from psql: each column only for a user whose group holds the right of a screen that
// keeps it; the initial register keeps them all.
#include "platform/db/Query.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Recusa.h"

namespace {

class ParametrosGuardaTest : public CoreTest {
protected:
    QString altera(db::Connection& c, const QString& atribuicao)
    {
        return testsupport::recusa([&] { c.execute("UPDATE TbParametros SET " + atribuicao); });
    }
    QString valor(const char* coluna)
    {
        db::Query q(*adminConnection, QStringLiteral("SELECT %1::text FROM TbParametros").arg(coluna));
        q.exec();
        return q.first() ? q.value(0).asString() : QString();
    }
};

TEST_F(ParametrosGuardaTest, EachColumnOnlyForTheRightsOfTheScreensThatKeepIt)
{
    sql("INSERT INTO TbParametros (Sgl_Uni, TaxBcoCob, Msg_ECF) VALUES ('CTR', 2.50, 'ANTES')");
    db::Connection& fiscal = sessao(criaUsuario("parecf", "p1", {"MitOpeNF"}));
    db::Connection& cadastro = sessao(criaUsuario("parini", "p2", {"MitCadIni"}));
    db::Connection& nenhum = sessao(criaUsuario("parnada", "p3"));
    const QString recusada = "42501 O parâmetro taxbcocob da filial só é alterado por quem tem acesso à tela que o mantém.";

    EXPECT_EQ(altera(nenhum, "Msg_ECF = 'X'").left(6), "42501 ");
    EXPECT_EQ(altera(fiscal, "TaxBcoCob = 0"), recusada);
    EXPECT_EQ(altera(fiscal, "Msg_ECF = 'OBRIGADO', TaxBcoCob = 0"), recusada);
    EXPECT_EQ(valor("TaxBcoCob") + ' ' + valor("Msg_ECF"), "2.50 ANTES");
    // A column written with its own value is no change.
    EXPECT_EQ(altera(fiscal, "Msg_ECF = 'OBRIGADO', TaxBcoCob = 2.50"), "");
    EXPECT_EQ(altera(cadastro, "TaxBcoCob = 3.00"), "");
    EXPECT_EQ(valor("TaxBcoCob") + ' ' + valor("Msg_ECF"), "3.00 OBRIGADO");
    EXPECT_EQ(altera(cadastro, "Msg_ECF = 'DE NOVO'"), "");
    EXPECT_EQ(testsupport::recusa([&] { cadastro.execute("DELETE FROM TbParametros"); }).left(6), "42501 ");
}

}  // namespace
