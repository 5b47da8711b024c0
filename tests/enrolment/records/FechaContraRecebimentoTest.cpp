// Closing a record against a receipt of the same instalment, on two connections: the receipt that got there
// first leaves its instalment paid and out of the conversion; a close that got there first makes the receipt
// refuse.
#include "tests/cashdesk/RecebimentoFixture.h"

#include <chrono>
#include <future>

namespace {

class FechaContraRecebimentoTest : public RecebimentoServidorTest {
protected:
    // Returns the server's message when the close is refused and an empty string when it goes
    // through. It is static and works on the connection it is given, so another thread can run it
    // on its own connection.
    static QString fecha(db::Connection& c)
    {
        try {
            c.execute("SELECT * FROM SpFechaFF('2026/3', NULL, NULL, 'N', 'S', 10, true)");
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    QString debitos() { return um("SELECT coalesce(string_agg(to_char(Vlr_DebCre, 'FM9990.00'), ','), '-') FROM TbDebCrePer"); }
};

}  // namespace

TEST_F(FechaContraRecebimentoTest, TheReceiptFirstIsPaidAndNotConverted)
{
    const QString fechador = criaUsuario("FECHA", "SENHA12", {"MitExcFF"});
    const db::ConnectParams params = database->as(fechador, CodificaSenha("SENHA12"));
    db::Connection& caixaConn = App::instance().DtbRADEZE();
    caixaConn.begin();
    // The receipt is written but not committed, so its transaction is still open when the close
    // starts on the other connection.
    ASSERT_FALSE(recebe({Linha{10, 1}}).startsWith("erro"));
    std::future<QString> fechamento = std::async(std::launch::async, [params] {
        db::Connection c(QStringLiteral("fechador"));
        c.open(params);
        const QString r = fecha(c);
        c.close();
        return r;
    });
    // Still unfinished after 300 ms means the close is waiting for the receipt's transaction
    // instead of converting the instalment.
    EXPECT_EQ(fechamento.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    caixaConn.commit();
    EXPECT_EQ(fechamento.get(), "");
    EXPECT_EQ(um("SELECT string_agg(Num_Par || ':' || (Cod_Bxa IS NOT NULL), ',' ORDER BY Num_Par) FROM TbFF WHERE Cod_Alu = 10"),
              "1:true,2:false,3:false,4:false");
    // Four instalments of 250.00 less the one received: 3 x 250.00 = 750.00. With nothing
    // received, the other test converts 1000.00.
    EXPECT_EQ(debitos(), "750.00");
}

TEST_F(FechaContraRecebimentoTest, TheCloseFirstMakesTheReceiptRefuse)
{
    const QString fechador = criaUsuario("FECHA", "SENHA12", {"MitExcFF"});
    db::Connection c(QStringLiteral("fechador"));
    c.open(database->as(fechador, CodificaSenha("SENHA12")));
    c.begin();
    ASSERT_EQ(fecha(c), "");
    std::future<QString> recebimento = recebeEmParalelo({Linha{10, 1}}, comoCaixa(), codCaixa);
    EXPECT_EQ(recebimento.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // The commit releases the waiting receipt, which then meets the closed record; calling get()
    // before it would block for good.
    c.commit();
    EXPECT_TRUE(recebimento.get().startsWith("erro"));
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Bxa IS NOT NULL"), "0");
    EXPECT_EQ(debitos(), "1000.00");
    c.close();
}
