#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Recusa.h"

#include <QThread>

namespace {

const QString kInativo = "Usuário inativo ou não cadastrado no sistema.";

// "SQLSTATE message" of a statement that fails on a connection, or "" when it runs.
QString recusa(db::Connection& c, const QString& sqlText)
{
    try {
        c.execute(sqlText);
    } catch (const db::DbError& e) {
        return e.sqlState() + " " + e.message();
    }
    return {};
}

}  // namespace

class UsuarioAtivoTest : public CoreTest {
protected:
    QStringList todos(const QString& sqlText)
    {
        db::Query q(*adminConnection, sqlText);
        q.exec();
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).asString();
        return linhas;
    }
    std::unique_ptr<db::Connection> conecta(const QString& nome, const QString& senha)
    {
        auto c = std::make_unique<db::Connection>(nome);
        c->open(database->as(nome, CodificaSenha(senha)));
        return c;
    }
    void semSessoes(const QString& login)
    {
        for (int i = 0; i < 500 && um("SELECT count(*) FROM pg_stat_activity WHERE usename = '" + login + "'") != "0"; ++i)
            QThread::msleep(10);
    }
};

// Every server function a program calls to write, and every function that runs with its owner's rights, is
// refused to a login with no user row and to a user whose row is inactive, before it reads its arguments.
TEST_F(UsuarioAtivoTest, EveryFunctionAProgramUserCallsRefusesALoginThatIsNoActiveUser)
{
    const QStringList chamadas = todos(R"(
        SELECT format('SELECT %s(%s)', p.oid::regproc,
                      coalesce(string_agg('NULL::' || format_type(a.tipo, NULL), ', ' ORDER BY a.ordem), ''))
          FROM pg_proc p
          JOIN pg_namespace n ON n.oid = p.pronamespace AND n.nspname = 'dbo'
          LEFT JOIN LATERAL unnest(p.proargtypes::oid[]) WITH ORDINALITY AS a(tipo, ordem) ON true
         WHERE p.prokind = 'f' AND p.prorettype <> 'trigger'::regtype
           AND has_function_privilege('Usuarios', p.oid, 'EXECUTE')
           AND (p.prosecdef OR (p.provolatile = 'v' AND p.proname LIKE 'sp%'))
         GROUP BY p.oid
         ORDER BY 1)");
    for (const char* esperada : {"spgeranf", "spemitenf", "spcalculasequencia", "spupdpmc", "spalteraplanopgto",
                                 "sptransfturma", "spnovoccf", "spcalculaautenticacao", "sprecebemovcaixa",
                                 "fnsenhaloginconfere"})
        EXPECT_TRUE(chamadas.filter(QString("SELECT %1(").arg(esperada)).size() == 1) << esperada;

    const QString semFicha = createUser("SEMFICHA", "SENHA12", "A", true);
    const QString inativo = createUser("INATIVO", "SENHA12", "I");
    const QString antes = um("SELECT (SELECT count(*) FROM TbCtrSequencia) || ' ' || (SELECT count(*) FROM TbUsuarios)");
    for (const QString& login : {semFicha, inativo}) {
        auto c = conecta(login, "SENHA12");
        for (const QString& chamada : chamadas)
            EXPECT_EQ(recusa(*c, chamada), "42501 " + kInativo) << login.toStdString() << ": " << chamada.toStdString();
    }
    EXPECT_EQ(um("SELECT (SELECT count(*) FROM TbCtrSequencia) || ' ' || (SELECT count(*) FROM TbUsuarios)"), antes);
}

// Made inactive or removed through the access register, a user's open sessions end at once; the session of the
// administrator who did it goes on.
TEST_F(UsuarioAtivoTest, AUserMadeInactiveOrRemovedLosesHisOpenSessions)
{
    const QString gestor = criaUsuario("GESTOR", "G1", {"TbsUsuarios"});
    const QString inativado = criaUsuario("INATIVADO", "I1");
    const QString removido = criaUsuario("REMOVIDO", "R1");
    auto g = conecta(gestor, "G1");
    auto i = conecta(inativado, "I1");
    auto r = conecta(removido, "R1");

    const QString codigo = um("SELECT Cod_Usu || ' ' || Cod_Grp FROM TbUsuarios WHERE Nom_Usu = '" + inativado + "'");
    g->execParams("SELECT SpUpdSenhaBD($1, NULL, NULL, $2, $3, NULL, NULL, 'I')",
                  {inativado, codigo.section(' ', 0, 0).toInt(), codigo.section(' ', 1, 1).toInt()});
    g->execParams("SELECT SpDelUsuarioBD($1)", {removido});
    semSessoes(inativado);
    semSessoes(removido);
    for (const auto& sessao : {i.get(), r.get()})
        EXPECT_TRUE(testsupport::recusa([&] { sessao->execute("SELECT 1"); })
                        .contains("terminating connection due to administrator command"));
    EXPECT_NO_THROW(g->execute("SELECT 1"));
    EXPECT_TRUE(testsupport::recusa([&] { conecta(inativado, "I1"); }).contains("is not permitted to log in"));
    EXPECT_EQ(um("SELECT btrim(Flg_Sit) FROM TbUsuarios WHERE Nom_Usu = '" + inativado + "'"), "I");
}

// A program draws only the sequences the database knows, each with the right of a screen that numbers with it,
// and never the numbers the server's own functions give documents, cash books, cheque batches and irregularities.
TEST_F(UsuarioAtivoTest, ProgramsDrawOnlyKnownSequencesAndNeverTheServersNumbers)
{
    const QString usuario = criaUsuario("SEQ", "S1", {"MnuRemessa"});
    auto c = conecta(usuario, "S1");
    const QString antes = um("SELECT string_agg(Nom_Seq || '=' || Num_Seq, ',' ORDER BY Nom_Seq) FROM TbCtrSequencia");
    const struct {
        const char* nome;
        const char* recusa;
    } casos[] = {
        {"XYZ", "P0001 Sequência \"XYZ\" não cadastrada."},
        {"NUM_NF", "42501 O número \"NUM_NF\" só é gerado pelo servidor, na gravação do que ele numera."},
        {"Num_Rec", "42501 O número \"Num_Rec\" só é gerado pelo servidor, na gravação do que ele numera."},
        {"NUM_BCX", "42501 O número \"NUM_BCX\" só é gerado pelo servidor, na gravação do que ele numera."},
        {"num_ccf", "42501 O número \"num_ccf\" só é gerado pelo servidor, na gravação do que ele numera."},
        {"NUM_LOT", "42501 O número \"NUM_LOT\" só é gerado pelo servidor, na gravação do que ele numera."},
        {"COD_RIT", "42501 O número \"COD_RIT\" só é gerado pelo servidor, na gravação do que ele numera."},
        {"Cod_Usu", "42501 Usuário sem permissão para gerar o número \"Cod_Usu\"."},
        {"Cod_Alu", "42501 Usuário sem permissão para gerar o número \"Cod_Alu\"."},
        {"iCodEsc", "42501 Usuário sem permissão para gerar o número \"iCodEsc\"."},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(recusa(*c, QString("SELECT SpCalculaSequencia('%1', 'S')").arg(caso.nome)), QString::fromUtf8(caso.recusa))
            << caso.nome;
    EXPECT_EQ(um("SELECT string_agg(Nom_Seq || '=' || Num_Seq, ',' ORDER BY Nom_Seq) FROM TbCtrSequencia"), antes);
    // The remittance screen's right draws the batch numbers.
    EXPECT_EQ(recusa(*c, "SELECT SpCalculaSequencia('CodSeqRem', 'S')"), "");
    auto semDireito = conecta(criaUsuario("SEQ2", "S2"), "S2");
    EXPECT_EQ(recusa(*semDireito, "SELECT SpCalculaSequencia('CodSeqRem', 'S')"),
              "42501 Usuário sem permissão para gerar o número \"CodSeqRem\".");
}

// A counter seeded from a table's rows never hands out a code those rows hold: when rows got ahead of it (codes
// written before the counter, a restore, the users and groups these tests make), a draw goes on after the
// highest code, and so does the counter.
TEST_F(UsuarioAtivoTest, CountersSeededFromRowsContinueAfterTheHighestCode)
{
    // Its group and code are written past their counters.
    const QString usuario = criaUsuario("SEQ", "S1", {"MitCadEsc", "TbsUsuarios", "TbsGrupos"});
    auto c = conecta(usuario, "S1");
    sql("INSERT INTO TbEscolas (iCodEsc, sNomEsc) VALUES (40, 'ESCOLA DA PRAÇA')");
    sql("INSERT INTO TbBairros (iCodBai, sDscBai) VALUES (15, 'CENTRO')");
    const QString maiorUsuario = um("SELECT max(Cod_Usu) FROM TbUsuarios");
    const QString maiorGrupo = um("SELECT max(Cod_Grp) FROM TbGrpUsu");
    ASSERT_NE(maiorGrupo, "1");
    const struct {
        const char* nome;
        QString seguintes;
    } casos[] = {
        {"iCodEsc", "41 42"},
        {"ICODBAI", "16 17"},
        {"Cod_Usu", QString("%1 %2").arg(maiorUsuario.toInt() + 1).arg(maiorUsuario.toInt() + 2)},
        {"Cod_Grp", QString("%1 %2").arg(maiorGrupo.toInt() + 1).arg(maiorGrupo.toInt() + 2)},
    };
    auto sorteia = [&](const char* nome) {
        return QString::number(c->execParams("SELECT Seq FROM SpCalculaSequencia($1, 'S')", {QString(nome)}).value(0).toInt());
    };
    for (const auto& caso : casos) {
        const QString primeiro = sorteia(caso.nome);
        EXPECT_EQ(primeiro + " " + sorteia(caso.nome), caso.seguintes) << caso.nome;
    }

    // A counter ahead of its rows simply goes on.
    sql("UPDATE TbCtrSequencia SET Num_Seq = 60 WHERE Nom_Seq = 'ICODESC'");
    EXPECT_EQ(sorteia("iCodEsc"), "61");
}
