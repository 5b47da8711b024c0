// The financial audit's groups and their close, on the server.
#include "tests/cashdesk/DevolucaoFixture.h"
#include "tests/reports/audits/AuditsFixture.h"
#include "tests/support/Recusa.h"

#include <chrono>
#include <future>

namespace {

QString fechaGrupo(db::Connection& c, const QString& tipo, const QString& periodo = "2026/3")
{
    try {
        db::Query q(c, "SELECT * FROM SpFechaFF(:Per, NULL, NULL, 'S', :Tipo, NULL)");
        q.bind("Per", periodo).bind("Tipo", tipo).exec();
    } catch (const db::DbError& e) {
        return testsupport::mensagemServidor(e);
    }
    return {};
}

}  // namespace

TEST_F(AuditoriaFinanceiraTest, TheThreeGroupsByWindow)
{
    sql("UPDATE TbFF SET Per_Des = 10 WHERE Cod_Alu = 12 AND Num_Par = 1");
    struct Caso {
        int janela;
        QString ini, fim, d, s, o;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {0, "NULL", "NULL", "10", "11", "12"},
             // by the last paid instalment's discount; 11 stays in the balance group
             {1, "current_date - 10", "current_date", "12", "11", "10"},
             {1, "current_date - 9", "NULL", "", "", ""},   // only the lower bound
             {1, "NULL", "current_date - 10", "12", "11", "10"},  // only the upper bound
             {1, "NULL", "NULL", "", "", ""},                // an interval with no dates lists nobody
             {2, "current_date - 10", "NULL", "12", "11", "10"},
             {2, "NULL", "NULL", "", "", ""}}) {
        EXPECT_EQ(grupo("D", c.janela, c.ini, c.fim), c.d) << c.janela << c.ini.toStdString();
        EXPECT_EQ(grupo("S", c.janela, c.ini, c.fim), c.s) << c.janela << c.ini.toStdString();
        EXPECT_EQ(grupo("O", c.janela, c.ini, c.fim), c.o) << c.janela << c.ini.toStdString();
    }
    // A proof of the period is a discount too; the name order is the other fixed variant.
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB) VALUES "
        "('2026/3', 1, 1, 1, 12, 1, 10)");
    EXPECT_EQ(um("SELECT string_agg(Nom_Alu, ',') FROM FnGrupoAudFin('2026/3', 'D', 0, NULL, NULL, true)"),
              "ALDO REIS,MARIA DA SILVA");
}

TEST_F(AuditoriaFinanceiraTest, TheGroupCloseClosesExactlyTheListedOpenRecords)
{
    const QString diretor = criaUsuario("DIRETOR", "SENHA12", {"MitAudFin", "MitApgFF"});
    db::Connection& c = sessao(diretor);
    ASSERT_EQ(fechaGrupo(c, "D"), "");
    EXPECT_EQ(fichas(), "10:F 11:A 12:A 13:A");
    EXPECT_EQ(um("SELECT Dat_FecFF IS NOT NULL FROM TbMatricula WHERE Cod_Alu = 10"), "true");
    EXPECT_EQ(um("SELECT count(*) FROM TbDebCrePer"), "0");  // no conversion into debits
    EXPECT_EQ(grupo("D"), "");                               // closed records leave the list
    ASSERT_EQ(fechaGrupo(c, "O"), "");
    EXPECT_EQ(fichas(), "10:F 11:A 12:F 13:A");
    // An empty group closes nothing and is no error; the course line's pseudo-period is refused.
    EXPECT_EQ(fechaGrupo(c, "D", "2025/1"), "");
    EXPECT_EQ(fechaGrupo(c, "S", "9999/9"), "As FFs do Curso Lirvane não são fechadas por grupo.");
    EXPECT_EQ(fechaGrupo(c, "X"), "Grupo de alunos desconhecido.");
    EXPECT_EQ(fichas(), "10:F 11:A 12:F 13:A");

    // A balance entry written after the close shows in its report.
    sql("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, "
        "Cod_Usu, Dat_Cri) VALUES ('2026/3', 12, 1, 1, now(), 10, 'D', 'AJUSTE', 1, localtimestamp(0) + interval '1 hour')");
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || ' ' || Turma, ',') FROM FnLanSalAposFechamento('2026/3')"), "12 ADU1.1");
}

TEST_F(AuditoriaFinanceiraTest, WithoutTheRightNothingIsClosed)
{
    const QString secretaria = criaUsuario("SECRET", "SENHA12", {"MitAudFin", "MitExcFF"});
    EXPECT_EQ(fechaGrupo(sessao(secretaria), "D"), "Usuário sem direito de fechar as FFs do período.");
    EXPECT_EQ(fichas(), "10:A 11:A 12:A 13:A");
}

TEST_F(AuditoriaFinanceiraTest, TheListShowsOnlyTheOwnBranch)
{
    // Student 12's enrolment is another branch's: the group close would skip it, so the list leaves it out.
    sql("UPDATE TbMatricula SET Sgl_Uni = 'OUT' WHERE Cod_Alu = 12");
    EXPECT_EQ(grupo("O"), "");
    EXPECT_EQ(grupo("O", 1, "current_date - 10", "current_date"), "10");
    EXPECT_EQ(grupo("D"), "10");
}

// Refunds made as the cash desk makes them, which write no branch on the instalment.
class DevolucaoMensalTest : public DevolucaoServidorTest {
protected:
    QString devolvidas()
    {
        return um("SELECT coalesce(string_agg(Cod_Alu || ' ' || Num_Par || '/' || Pla_Pgto || ' ' || Dsc_MotDvl || ' ' "
                  "|| (Nom_Usu IS NOT NULL), ','), '') FROM FnDevolMensal('2026/3')");
    }
};

TEST_F(DevolucaoMensalTest, RefundedInstalmentsOfTheOwnBranch)
{
    const QString doc = pagaQuatro();
    ASSERT_FALSE(devolve("DM", "[" + parcela(doc, 4) + "]").startsWith("erro"));
    EXPECT_EQ(devolvidas(), "10 4/4 DESISTENCIA true");
    sql("UPDATE TbMatricula SET Sgl_Uni = 'OUT' WHERE Cod_Alu = 10");
    EXPECT_EQ(devolvidas(), "");
}

// A group close against a receipt of one of the group's instalments, on two connections: whichever locks first,
// the other waits; the receipt that got there first stays paid in a closed record, a close that got there first
// makes the receipt refuse. Never a deadlock.
TEST_F(AuditoriaFinanceiraTest, ACloseAgainstAReceiptGivesOneOfTheTwoOutcomes)
{
    const QString diretor = criaUsuario("DIRETOR", "SENHA12", {"MitApgFF"});
    const db::ConnectParams params = database->as(diretor, CodificaSenha("SENHA12"));
    db::Connection& caixaConn = App::instance().DtbRADEZE();
    caixaConn.begin();
    ASSERT_FALSE(recebe({Linha{10, 2}}).startsWith("erro"));
    std::future<QString> fechamento = std::async(std::launch::async, [params] {
        db::Connection c(QStringLiteral("fechador"));
        c.open(params);
        const QString r = fechaGrupo(c, "D");
        c.close();
        return r;
    });
    EXPECT_EQ(fechamento.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    caixaConn.commit();
    EXPECT_EQ(fechamento.get(), "");
    EXPECT_EQ(um("SELECT Cod_Bxa IS NOT NULL FROM TbFF WHERE Cod_Alu = 10 AND Num_Par = 2"), "true");
    EXPECT_EQ(fichas(), "10:F 11:A 12:A 13:A");

    // The other order: the close holds the locks, the receipt waits and then finds the record closed.
    sql("UPDATE TbMatricula SET Flg_FF = 'A', Dat_FecFF = NULL");
    db::Connection c(QStringLiteral("fechador2"));
    c.open(params);
    c.begin();
    ASSERT_EQ(fechaGrupo(c, "D"), "");
    std::future<QString> recebimento = recebeEmParalelo({Linha{10, 3}}, comoCaixa(), codCaixa);
    EXPECT_EQ(recebimento.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    c.commit();
    EXPECT_TRUE(recebimento.get().startsWith("erro"));
    EXPECT_EQ(um("SELECT Cod_Bxa IS NULL FROM TbFF WHERE Cod_Alu = 10 AND Num_Par = 3"), "true");
    c.close();
}
