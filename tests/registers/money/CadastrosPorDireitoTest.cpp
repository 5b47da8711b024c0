// The money registers from psql: written only by a user whose group holds the right of a screen that keeps them.
#include "platform/db/Query.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Recusa.h"

namespace {

class CadastrosPorDireitoTest : public CoreTest {};

// Each user's group holds a single right, so an accepted write can be put down to that right. The
// fee and the product users also try each other's table, which shows that one money right does not
// open another register.
TEST_F(CadastrosPorDireitoTest, EachRegisterOnlyForTheRightOfItsScreen)
{
    sql("INSERT INTO TbTaxas (Cod_Tax, Dsc_Tax, Vlr_Tax) VALUES (1, 'TAXA', 10)");
    sql("INSERT INTO TbProdutos (Cod_Prd, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES ('P1', 'PRODUTO', 20, 'O', 'A')");
    db::Connection& caixa = sessao(criaUsuario("cadcx", "c1", {"MitOpeCxa"}));
    db::Connection& taxas = sessao(criaUsuario("cadtx", "c2", {"MitVlrTax"}));
    db::Connection& produtos = sessao(criaUsuario("cadpr", "c3", {"MitPrcOutPrd"}));
    // recusa yields the SQLSTATE and the server's message, or an empty string when the statement
    // went through. 42501 is PostgreSQL's insufficient_privilege.
    const QString recusada = "42501 Você não tem permissão para alterar este cadastro.";
    const auto escreve = [](db::Connection& c, const char* texto) {
        return testsupport::recusa([&] { c.execute(texto); });
    };
    // The two accepted writes come last. A refused DELETE that had gone through would leave no fee
    // for the later UPDATE, and the null subquery would turn the whole final text null.
    const struct {
        db::Connection& quem;
        const char* escrita;
        QString esperado;
    } casos[] = {
        {caixa, "UPDATE TbTaxas SET Vlr_Tax = 0", recusada},
        {caixa, "DELETE FROM TbTaxas", recusada},
        {caixa, "UPDATE TbProdutos SET Prc_Vis = 0.01", recusada},
        {caixa, "INSERT INTO TbOpeCaixa (Cod_Ope, Tip_Ope, Dsc_Ope) VALUES (900, 'RT', 'X')", recusada},
        {caixa, "UPDATE TbUF SET Alq_ICMSCtb = 0", recusada},
        {produtos, "UPDATE TbTaxas SET Vlr_Tax = 0", recusada},
        {taxas, "UPDATE TbProdutos SET Prc_Vis = 0.01", recusada},
        {taxas, "UPDATE TbTaxas SET Vlr_Tax = 12", ""},
        {produtos, "UPDATE TbProdutos SET Prc_Vis = 21", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(escreve(c.quem, c.escrita), c.esperado) << c.escrita;
    // Read through the administrator's connection, independently of the tested rights. 12.00 and
    // 21.00 are the two permitted updates, and the count of 0 shows that operation 900 was never
    // inserted.
    db::Query q(*adminConnection, "SELECT (SELECT Vlr_Tax::text FROM TbTaxas) || ' ' || (SELECT Prc_Vis::text FROM TbProdutos) "
                                  "|| ' ' || (SELECT count(*) FROM TbOpeCaixa WHERE Cod_Ope = 900)");
    q.exec();
    q.first();
    EXPECT_EQ(q.value(0).asString(), "12.00 21.00 0");
}

TEST_F(CadastrosPorDireitoTest, APlanDeletedOnItsScreenTakesItsExamConditions)
{
    sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/1', 4, 0, 'R')");
    // This condition refers to plan 4 of the same period, the plan deleted below.
    sql("INSERT INTO TbCoPrvPgt (Num_Per, Tip_Prv, Flg_DatVen, Pla_Pgto, Num_Par) VALUES ('2026/1', 'MP', 'PA', 4, 3)");
    db::Connection& planos = sessao(criaUsuario("cadpl", "c4", {"MitVenAcrParMen"}));
    // The user sends a DELETE for the plan alone. The exam condition has to disappear within that
    // same statement, without being refused on its own account.
    EXPECT_EQ(testsupport::recusa([&] { planos.execute("DELETE FROM TbPlanoPgto WHERE Pla_Pgto = 4"); }), "");
    db::Query q(*adminConnection, "SELECT count(*) FROM TbCoPrvPgt");
    q.exec();
    q.first();
    EXPECT_EQ(q.value(0).asInt(), 0);
}

// A late instalment is charged from its period's fine and interest and its plan's due dates.
TEST_F(CadastrosPorDireitoTest, APeriodsFineAndThePlansDueDatesOnlyForTheirScreens)
{
    // The period may already exist, in which case its row is kept as it is. The expectations below
    // do not rely on the 2 given here, because the final fine is written by multa.
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul) VALUES ('2026/1', '2026-02-02', '2026-06-26', 2) "
        "ON CONFLICT DO NOTHING");
    sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/1', 4, 0, 'R')");
    // Four users with one right each: the till, the initial register, the fine screen and the
    // plans screen. The last three are each allowed some of the writes below, the till none.
    db::Connection& caixa = sessao(criaUsuario("perc", "c5", {"MitOpeCxa"}));
    db::Connection& inicial = sessao(criaUsuario("peri", "c6", {"MitCadIni"}));
    db::Connection& multa = sessao(criaUsuario("perm", "c7", {"MitMulAtrPag"}));
    db::Connection& planos = sessao(criaUsuario("perp", "c8", {"MitVenAcrParMen"}));
    const QString recusada = "42501 Você não tem permissão para alterar este cadastro.";
    // The user of MitCadIni may write periods but not their fine or interest. Setting Per_Mul to
    // itself passes because the value does not change, while inserting a period with a fine of 2
    // is refused and the same kind of insert without one is accepted. The rule therefore looks at
    // the values and not at which columns the statement names.
    const struct {
        db::Connection& quem;
        const char* escrita;
        QString esperado;
    } casos[] = {
        {caixa, "UPDATE TbPeriodos SET Per_Mul = 0", recusada},
        {caixa, "UPDATE TbDatVen SET Dat_Ven = '2026-12-31'", recusada},
        {inicial, "UPDATE TbDatVen SET Dat_Ven = '2026-12-31'", recusada},
        {inicial, "UPDATE TbPeriodos SET Per_JurMor = 0.01",
         "42501 A multa e os juros do período só são alterados por quem tem acesso à tela que os mantém."},
        {inicial, "UPDATE TbPeriodos SET Per_Mul = Per_Mul, Dat_UltAul = Dat_UltAul + 1 WHERE Num_Per = '2026/1'", ""},
        {inicial, "INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul) VALUES ('2028/1', '2028-02-01', "
                  "'2028-06-30', 2)",
         "42501 A multa e os juros do período só são alterados por quem tem acesso à tela que os mantém."},
        {inicial, "INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2028/2', '2028-07-01', '2028-11-30')",
         ""},
        {multa, "UPDATE TbPeriodos SET Per_Mul = 3 WHERE Num_Per = '2026/1'", ""},
        {planos, "UPDATE TbDatVen SET Dat_Ven = '2026-03-10' WHERE Num_Per = '2026/1' AND Pla_Pgto = 4 AND Num_Par = 2", ""},
    };
    // The cases run in order on the same rows, so the accepted writes add up to the state that is
    // read at the end.
    for (const auto& c : casos)
        EXPECT_EQ(testsupport::recusa([&] { c.quem.execute(c.escrita); }), c.esperado) << c.escrita;
    // A negative fine or interest would lower what a late instalment owes.
    for (const char* negativa : {"UPDATE TbPeriodos SET Per_Mul = -5 WHERE Num_Per = '2026/1'",
                                 "UPDATE TbPeriodos SET Per_JurMor = -0.5 WHERE Num_Per = '2026/1'"})
        EXPECT_TRUE(testsupport::recusa([&] { multa.execute(negativa); }).startsWith("23514")) << negativa;
    // Per_Mul still reads 3, the value multa wrote, so the negative updates refused with 23514
    // (check_violation) changed nothing even for the user holding the right. The float8 cast drops
    // trailing zeros. Plan 4 has three due dates ordered by Num_Par, and the dated one comes first
    // because the lowest number is 2; the undated ones read "-".
    db::Query q(*adminConnection, "SELECT (SELECT Per_Mul::float8::text FROM TbPeriodos WHERE Num_Per = '2026/1') || ' ' || "
                                  "(SELECT string_agg(COALESCE(Dat_Ven::text, '-'), ',' ORDER BY Num_Par) FROM TbDatVen "
                                  " WHERE Num_Per = '2026/1' AND Pla_Pgto = 4)");
    q.exec();
    q.first();
    EXPECT_EQ(q.value(0).asString(), "3 2026-03-10,-,-");
}

}  // namespace
