// Settling a debit/credit balance on its own on the server: the money, the cheques, the document and its item,
// the amount paid in the period; a stale value, a bulletin that cannot pay, the rights, and two settlements of
// one balance.
#include "tests/cashdesk/RecebimentoFixture.h"
#include "tests/support/Recusa.h"

#include <future>

namespace {

const char* const kCheque30 = R"([{"Num_Banco": "001", "Num_Agc": "1234", "Num_Cnt": "55555", "Num_Chq": "000101",
                                   "Vlr_Chq": 30.00, "Flg_Sta": "A", "Flg_Tip": "N"}])";

}  // namespace

// Student 10 owes 5 % of the level's 1000.00 (50.00), student 11 holds a credit of 3 % (30.00); the bulletin
// starts with 100.00 in cash; the refund of monthly fees has a debit account and its fiscal code.
class LiqSaldoServidorTest : public RecebimentoServidorTest {
protected:
    void SetUp() override
    {
        RecebimentoServidorTest::SetUp();
        sql("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) VALUES "
            "('2026/3', 10, 1, 1, 'D', 5), ('2026/3', 11, 1, 1, 'C', 3)");
        sql("UPDATE TbOpeCaixa SET Num_CntDeb = '4.1.0' || Cod_Ope, Dsc_His = 'DEVOLVIDO <NF>', Cod_CFO = '1.202' "
            "WHERE Tip_Ope IN ('DM', 'DF')");
        sql("UPDATE TbBCX SET Vlr_SldIni = 100 WHERE Num_BCX = 900");
    }

    static QString liquidaEm(db::Connection& c, int codUsu, int numBcx, int aluno, const QString& flg,
                             const QString& valor, const QString& cheques = "[]")
    {
        try {
            // The workstation's period (2026/2) is not the branch's (2026/3), under which the amount paid moves.
            db::Query q(c, "SELECT CodNF FROM SpLiqSaldoDebCre('CTR', :Bcx, :Usu, :Alu, '2026/2', 1, 1, '2026/3', :Flg, "
                           ":Vlr::numeric, :Chq::jsonb)");
            q.bind("Bcx", numBcx).bind("Usu", codUsu).bind("Alu", aluno).bind("Flg", flg).bind("Vlr", valor);
            q.bind("Chq", cheques).exec();
            return q.first() ? q.value(0).asString() : QStringLiteral("<none>");
        } catch (const db::DbError& e) {
            return "erro: " + testsupport::mensagemServidor(e);
        }
    }
    QString liquida(int aluno, const QString& flg, const QString& valor, const QString& cheques = "[]")
    {
        return liquidaEm(App::instance().DtbRADEZE(), codCaixa, 900, aluno, flg, valor, cheques);
    }
    // A settlement on the second cashier's own connection and bulletin 901, run aside.
    static std::future<QString> noOutroCaixa(const db::ConnectParams& params, int codOutro, int aluno, const QString& flg,
                                             const QString& valor)
    {
        return std::async(std::launch::async, [params, codOutro, aluno, flg, valor] {
            db::Connection c(QStringLiteral("segundo_caixa"));
            c.open(params);
            const QString r = liquidaEm(c, codOutro, 901, aluno, flg, valor);
            c.close();
            return r;
        });
    }
    // Balances, movements, documents, items, cheques and paid amounts.
    QString estado()
    {
        return um("SELECT (SELECT string_agg(Cod_Alu || Flg_DebCre, ' ' ORDER BY Cod_Alu) FROM TbSaldoDebCre) || ' | ' || "
                  "(SELECT count(*) FROM TbMovBcx) || ' ' || (SELECT count(*) FROM TbNFEmitida) || ' ' || "
                  "(SELECT count(*) FROM TbServicosNFEmi) || ' ' || (SELECT count(*) FROM TbCheques) || ' ' || "
                  "(SELECT count(*) FROM TbValorAcuPago)");
    }
};

TEST_F(LiqSaldoServidorTest, ADebitReceivedWithAChequeAndCashAndACreditPaidOut)
{
    const QString doc = liquida(10, "D", "50.00", kCheque30);
    ASSERT_FALSE(doc.startsWith("erro")) << doc.toStdString();
    EXPECT_EQ(estado(), "11C | 1 1 1 1 1");
    EXPECT_EQ(um("SELECT Num_Cnt || ':' || Vlr_Cre || ':' || Vlr_Deb || ':' || Cod_Alu || ':' || Cod_NF || ':' || Flg_Rec "
                 "FROM TbMovBcx"),
              "3.1.01:50.00:0.00:10:" + doc + ":S");
    EXPECT_EQ(um("SELECT Vlr_Chq || ':' || Flg_Sta || ':' || Cod_Alu || ':' || Nom_Alu FROM TbCheques"),
              "30.00:A:10:MARIA DA SILVA");
    // Addressed to the responsible, as a receipt's; the item on the level's lowest open instalment.
    EXPECT_EQ(um("SELECT Cod_CFO || ':' || Nom_Dst || ':' || Flg_Sit || ':' || Flg_Rec || ':' || Vlr_Tot || ':' || Org_Doc "
                 "FROM TbNFEmitida"),
              "5.933:ANA DA SILVA:N:S:50.00:LiqSaldo");
    EXPECT_EQ(um("SELECT Num_Ite || ':' || Num_Per || ':' || Num_Tur || ':' || Pla_Pgto || ':' || Num_Par || ':' || Vlr_Tot "
                 "FROM TbServicosNFEmi"),
              "1:2026/3:1:4:1:50.00");
    EXPECT_EQ(um("SELECT Vlr_Acu FROM TbValorAcuPago WHERE Cod_Alu = 10"), "50.00");

    // The credit is paid out of the bulletin's cash under the refund's operation.
    const QString credito = liquida(11, "C", "30.00");
    ASSERT_FALSE(credito.startsWith("erro")) << credito.toStdString();
    EXPECT_EQ(um("SELECT Num_Cnt || ':' || Vlr_Deb || ':' || Cod_Alu FROM TbMovBcx WHERE Cod_NF = " + credito),
              "4.1.06:30.00:11");
    EXPECT_EQ(um("SELECT Cod_CFO || ':' || Vlr_Tot FROM TbNFEmitida WHERE Cod_NF = " + credito), "1.202:30.00");
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre"), "0");
    // What he paid in the period cannot fall below nothing.
    EXPECT_EQ(um("SELECT Vlr_Acu FROM TbValorAcuPago WHERE Cod_Alu = 11"), "0.00");
}

TEST_F(LiqSaldoServidorTest, AStaleValueAnEmptyBulletinAndAnotherCashiersCodeLeaveNothing)
{
    const QString antes = estado();
    struct Caso {
        const char* nome;
        int aluno;
        const char* flg;
        const char* valor;
        const char* antes;
        const char* esperado;
    } casos[] = {
        {"value changed", 10, "D", "49.99", "", "O saldo de débito/crédito do aluno mudou ou já foi liquidado."},
        {"direction turned", 11, "D", "30.00", "", "O saldo de débito/crédito do aluno mudou ou já foi liquidado."},
        {"balance gone", 12, "C", "10.00", "", "O saldo de débito/crédito do aluno mudou ou já foi liquidado."},
        {"bulletin cannot pay", 11, "C", "30.00", "UPDATE TbBCX SET Vlr_SldIni = 20 WHERE Num_BCX = 900",
         "O caixa não tem 30,00 em dinheiro para pagar (há 20,00;"},
        {"cheque without bank", 10, "D", "50.00", "", "Digitação de campo \"Banco\" obrigatória."},
    };
    for (const Caso& c : casos) {
        if (*c.antes)
            sql(c.antes);
        const QString cheques = QString(c.esperado).contains("Banco") ? QString(kCheque30).replace("\"001\"", "\"\"") : "[]";
        const QString r = liquida(c.aluno, c.flg, c.valor, cheques);
        EXPECT_TRUE(r.startsWith("erro: ") && r.contains(c.esperado)) << c.nome << ": " << r.toStdString();
        EXPECT_EQ(estado(), antes) << c.nome;
    }
    // A cheque under half a cent would be kept as a cheque of nothing.
    EXPECT_EQ(liquida(10, "D", "50.00", QString(kCheque30).replace("30.00", "0.004")),
              "erro: O valor do cheque 000101 deve ser maior que zero.");
    EXPECT_EQ(estado(), antes);
    // Cheques above the debit are change from the drawer's 20.00 in cash, and no more.
    EXPECT_EQ(liquida(10, "D", "50.00", QString(kCheque30).replace("30.00", "70.01")),
              "erro: Os cheques excedem o valor recebido em 20,01, troco que o caixa não tem em dinheiro (há 20,00). "
              "Operação não efetuada.");
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(liquidaEm(App::instance().DtbRADEZE(), 1, 900, 10, "D", "50.00"),
              "erro: A liquidação só pode ser feita pelo próprio usuário conectado.");
}

TEST_F(LiqSaldoServidorTest, EachDirectionNeedsItsRightOnTheServer)
{
    const QString credor = criaUsuario("credor", "cr1", {"LiqSaldoCR"});
    db::Connection& c = sessao(credor);
    const int codCredor = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(credor)).toInt();
    EXPECT_EQ(liquidaEm(c, codCredor, 900, 10, "D", "50.00"),
              "erro: Você não tem permissão para liquidar saldo de débito isoladamente.");
    // The credit passes the right and stops at the bulletin, which is not his.
    EXPECT_EQ(liquidaEm(c, codCredor, 900, 11, "C", "30.00"), "erro: Este BCX não pertence ao usuário conectado.");
    const QString devedor = criaUsuario("devedor", "dv1", {"LiqSaldoDB"});
    const int codDevedor = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(devedor)).toInt();
    EXPECT_EQ(liquidaEm(sessao(devedor), codDevedor, 900, 11, "C", "30.00"),
              "erro: Você não tem permissão para liquidar saldo de crédito isoladamente.");
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre"), "2");
}

TEST_F(LiqSaldoServidorTest, OneBalanceSettledTwiceOrSettledWhileAReceiptConsumesItIsBookedOnce)
{
    const QString outro = createUser("caixa2", "cx2");
    sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Nom_Usu = '%1'").arg(outro));
    const int codOutro = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(outro)).toInt();
    bcx(901, 1, "A", "N", "0", QString::number(codOutro));
    sql("UPDATE TbBCX SET Vlr_SldIni = 100 WHERE Num_BCX = 901");
    const db::ConnectParams params = database->as(outro, CodificaSenha("cx2"));

    db::Connection& primeiro = App::instance().DtbRADEZE();
    primeiro.begin();
    ASSERT_FALSE(liquida(10, "D", "50.00").startsWith("erro"));
    std::future<QString> segundo = noOutroCaixa(params, codOutro, 10, "D", "50.00");
    EXPECT_EQ(segundo.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    primeiro.commit();
    EXPECT_EQ(segundo.get(), "erro: O saldo de débito/crédito do aluno mudou ou já foi liquidado.");
    EXPECT_EQ(um("SELECT count(*) || ':' || sum(Vlr_Cre) FROM TbMovBcx"), "1:50.00");

    // A receipt that consumes student 11's credit first: the settlement waits on its instalments, then finds
    // the balance gone.
    Linha primeira{11, 1};
    primeira.debCre = "30.00";
    primeira.flgDebCre = "C";
    primeira.pgr = "220.00";
    primeiro.begin();
    ASSERT_FALSE(recebe({primeira}).startsWith("erro"));
    std::future<QString> liquidacao = noOutroCaixa(params, codOutro, 11, "C", "30.00");
    EXPECT_EQ(liquidacao.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    primeiro.commit();
    EXPECT_EQ(liquidacao.get(), "erro: O saldo de débito/crédito do aluno mudou ou já foi liquidado.");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Num_BCX = 901"), "0");
}
