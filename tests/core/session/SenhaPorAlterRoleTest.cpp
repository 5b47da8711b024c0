#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/db/VerificadorSenha.h"
#include "tests/core/CoreFixture.h"

namespace {
const QString kSenhaAlterada =
    "A senha deste usuário foi alterada fora do sistema. Peça ao administrador do sistema para cadastrar uma nova senha.";
}

// The server lets any login change its own password (ALTER ROLE), past the access register and leaving the
// user's row behind; the programs refuse such a login until the administrator sets a password again.
class SenhaPorAlterRoleTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ABC')");
        sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran) VALUES ('ABC', 'G')");
    }
    void TearDown() override
    {
        CoreTest::TearDown();
    }
    // The login's own connection changes its password on the server.
    void trocaSenhaNoServidor(const QString& nome, const QString& senha, const QString& nova)
    {
        db::Connection proprio(QStringLiteral("proprio"));
        proprio.open(database->as(nome, CodificaSenha(senha)));
        proprio.execute("ALTER ROLE CURRENT_USER PASSWORD '" + db::verificadorSenha(proprio, nome, CodificaSenha(nova)) + "'");
        proprio.close();
    }
    // Whether a login enters the program: "entrou", or the prompts it showed (and whether a connection was left
    // open).
    QString entra(const QString& nome, const QString& senha)
    {
        prompts.clear();
        auto login = entraPeloLogin(nome, senha);
        const QString resultado =
            App::instance().session().LoginOk ? QStringLiteral("entrou")
                           : prompts.texts().join('|') + (App::instance().DtbRADEZE().isOpen() ? " [aberta]" : "");
        App::instance().DtbRADEZE().close();
        return resultado;
    }
    QString senhaDaFichaEhADoLogin(const QString& nome)
    {
        return um("SELECT U.Dsc_Snh = A.rolpassword FROM TbUsuarios U JOIN pg_authid A ON A.rolname = U.Nom_Usu "
                  "WHERE U.Nom_Usu = '" + nome + "'");
    }
};

TEST_F(SenhaPorAlterRoleTest, ALoginWhosePasswordWasChangedOnTheServerIsRefusedUntilTheAdministratorSetsOne)
{
    const QString nome = criaUsuario("ALTERA", "SENHA12");
    const QString ficha = um("SELECT Dsc_Snh FROM TbUsuarios WHERE Nom_Usu = '" + nome + "'");
    trocaSenhaNoServidor(nome, "SENHA12", "NOVA99");
    EXPECT_EQ(entra(nome, "NOVA99"), kSenhaAlterada);
    EXPECT_EQ(um("SELECT Dsc_Snh FROM TbUsuarios WHERE Nom_Usu = '" + nome + "'"), ficha);
    EXPECT_EQ(entra(nome, "SENHA12"), "Usuário ou senha inválidos.");

    // The administrator gives a password through the access register's function: login and row agree again.
    const QString gestor = criaUsuario("GESTOR", "G1", {"TbsUsuarios"});
    db::Connection g(QStringLiteral("gestor"));
    g.open(database->as(gestor, CodificaSenha("G1")));
    const QString codigo = um("SELECT Cod_Usu || ' ' || Cod_Grp FROM TbUsuarios WHERE Nom_Usu = '" + nome + "'");
    g.execParams("SELECT SpUpdSenhaBD($1, $2, NULL, $3, $4, NULL, NULL, 'A')",
                 {nome, db::verificadorSenha(g, nome, CodificaSenha("OUTRA1")), codigo.section(' ', 0, 0).toInt(),
                  codigo.section(' ', 1, 1).toInt()});
    EXPECT_EQ(entra(nome, "OUTRA1"), "entrou");
    EXPECT_EQ(senhaDaFichaEhADoLogin(nome), "true");
}

// A row of an earlier build (the demo's delivered supervisor, say) keeps a bcrypt hash, which a login's verifier
// never equals: its first login, with the password of both, gives the row the login's verifier. A row of that
// kind whose login took another password on the server is refused like any other.
TEST_F(SenhaPorAlterRoleTest, ARowOfAnEarlierBuildTakesTheLoginsVerifierOnlyWithThePasswordOfBoth)
{
    db::Query antiga(*adminConnection, "UPDATE TbUsuarios SET Dsc_Snh = crypt(:s, gen_salt('bf')) WHERE Nom_Usu = :n");
    const QString entregue = criaUsuario("ENTREGUE", "KEBO");
    antiga.bind("s", CodificaSenha("KEBO")).bind("n", entregue).exec();
    EXPECT_EQ(senhaDaFichaEhADoLogin(entregue), "false");
    EXPECT_EQ(entra(entregue, "KEBO"), "entrou");
    EXPECT_EQ(senhaDaFichaEhADoLogin(entregue), "true");

    const QString nome = criaUsuario("ANTIGO", "SENHA12");
    antiga.bind("s", CodificaSenha("SENHA12")).bind("n", nome).exec();
    trocaSenhaNoServidor(nome, "SENHA12", "NOVA99");
    EXPECT_EQ(entra(nome, "NOVA99"), kSenhaAlterada);
    EXPECT_EQ(senhaDaFichaEhADoLogin(nome), "false");
}
