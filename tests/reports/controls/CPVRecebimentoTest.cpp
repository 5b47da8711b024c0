/*
 * Races two transactions over the same pre-enrolment: the cashier's receipt of its first
 * instalment and the undo that deletes it. The first two tests fix the order by holding one
 * transaction open until the other is seen waiting, then commit and check that the late one is
 * refused. The last test lets both run freely. The final state is read by estado() as one short
 * text.
 */
#include "platform/db/DbError.h"
#include "reports/controls/PreMatriculasCPV.h"
#include "tests/cashdesk/RecebimentoFixture.h"
#include "tests/support/Bloqueio.h"
#include "tests/support/Recusa.h"

#include <gtest/gtest.h>
#include <future>

// Undoing MARIA's pre-enrolment while the cashier receives its first instalment: whichever comes first wins, the
// other is refused, and neither deadlocks with the other.
class CPVRecebimentoTest : public RecebimentoServidorTest {
protected:
    void SetUp() override
    {
        RecebimentoServidorTest::SetUp();
        // Only the login name is kept; each test opens the undo's connection from it, in whichever
        // thread needs one.
        cpv = criaUsuario("CPVRCB", "SENHA12", {"MitCPV"});
    }

    // The undo on a connection of its own: "" when it committed, else the server's message.
    static QString desfaz(const db::ConnectParams& params)
    {
        // Created inside the function because the tests also run it on a second thread, which must
        // not share a connection.
        db::Connection c(QStringLiteral("desfaz_pre_matricula"));
        c.open(params);
        try {
            db::Transaction t(c);
            controles::CancelaPreMatricula(c, {"2026/3", 1, 1, 1, 10});
            t.commit();
            return {};
        } catch (const db::DbError& e) {
            return testsupport::mensagemServidor(e);
        }
    }

    QString estado()
    {
        // Aggregates without grouping give one row even when nothing matches. A received enrolment
        // with one of four instalments settled reads "1 MP # 1/4", an undone one "0 - # 0/0".
        return um("SELECT count(*) || ' ' || coalesce(min(btrim(Flg_Mat)), '-') FROM TbMatricula WHERE Cod_Alu = 10") +
               " # " + um("SELECT count(*) FILTER (WHERE Cod_Bxa IS NOT NULL) || '/' || count(*) FROM TbFF WHERE Cod_Alu = 10");
    }

    QString cpv;
};

TEST_F(CPVRecebimentoTest, TheReceiptFirstMakesTheUndoFail)
{
    db::Connection& caixa = App::instance().DtbRADEZE();
    caixa.begin();
    // Student 10, instalment 1. The receipt is done but not committed, so its locks make the undo
    // wait.
    ASSERT_FALSE(recebe({Linha{10, 1}}).startsWith("erro"));
    std::future<QString> desfeita =
        std::async(std::launch::async, [p = database->as(cpv, CodificaSenha("SENHA12"))] { return desfaz(p); });
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), desfeita));
    caixa.commit();
    // Once released, the undo sees the row as the receipt left it, enrolled and no longer 'PM',
    // and refuses.
    EXPECT_EQ(desfeita.get(), u"Esta matrícula não é mais uma pré-matrícula e não pode ser desfeita.");
    EXPECT_EQ(estado(), "1 MP # 1/4");
}

TEST_F(CPVRecebimentoTest, TheUndoFirstMakesTheReceiptFail)
{
    db::Connection& desfazendo = sessao(cpv);
    desfazendo.begin();
    controles::CancelaPreMatricula(desfazendo, {"2026/3", 1, 1, 1, 10});
    std::future<QString> recebido = std::async(std::launch::async, [p = comoCaixa(), c = codCaixa] {
        db::Connection conexao(QStringLiteral("recebe_parcela"));
        conexao.open(p);
        return recebeEm(conexao, c, 900, lista({Linha{10, 1}}));
    });
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), recebido));
    desfazendo.commit();
    EXPECT_TRUE(recebido.get().startsWith("erro: "));
    EXPECT_EQ(estado(), "0 - # 0/0");
    // The refused receipt must leave no cash movement behind either.
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx"), "0");
}

// Both at once, again and again: one outcome each time, never a deadlock.
TEST_F(CPVRecebimentoTest, AtOnceThereIsOneOutcome)
{
    for (int vez = 0; vez < 5; ++vez) {
        std::future<QString> recebido = std::async(std::launch::async, [p = comoCaixa(), c = codCaixa] {
            db::Connection conexao(QStringLiteral("recebe_junto"));
            conexao.open(p);
            return recebeEm(conexao, c, 900, lista({Linha{10, 1}}));
        });
        const QString desfeita = desfaz(database->as(cpv, CodificaSenha("SENHA12")));
        // Both sides are finished before anything is compared, so estado() below reads a settled
        // result.
        const QString recibo = recebido.get();
        // The two flags mean "the undo won" and "the receipt won"; demanding that they differ
        // rules out both winning and both failing.
        EXPECT_NE(desfeita.isEmpty(), !recibo.startsWith("erro: ")) << desfeita.toStdString() << recibo.toStdString();
        EXPECT_FALSE(desfeita.contains("deadlock") || recibo.contains("deadlock"));
        if (desfeita.isEmpty())
            EXPECT_EQ(estado(), "0 - # 0/0");
        else
            EXPECT_EQ(estado(), "1 MP # 1/4");
        // Either outcome changes the rows, so the student's enrolment and instalments are wiped
        // and the pre-enrolment is made anew for the next round.
        sql("DELETE FROM TbMatricula WHERE Cod_Alu = 10");
        sql("DELETE FROM TbFF WHERE Cod_Alu = 10");
        preMatricula(10);
    }
}
