/*
 * Drives the satellite programs' login dialog through its own edits and OK button, against the
 * test branch database. A test first prepares users and rows, then opens the dialog with a set of
 * rules, makes one or more attempts, and reads the outcome from the recorded prompts, the dialog's
 * result and the application's connection. The prompts and that connection outlive a single
 * dialog, so a test that opens a second one, or expects a fresh message, clears the prompts first.
 */
#include "core/session/ConexaoUsuario.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/settings/Settings.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/ServerClock.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each refusal gets its own short text, so the recorded prompts alone tell which check failed.
RegrasLogin regrasDeTeste()
{
    RegrasLogin r;
    r.titulo = "TESTE ACESSO";
    r.bancoInvalido = "banco";
    r.sistemaInvalido = "sistema";
    r.inativo = "inativo";
    r.direito = "MitSirnel";
    r.semDireito = "sem direito";
    return r;
}

}  // namespace

class LoginSateliteTest : public CoreTest {
protected:
    // May be called again within a test. The new dialog is constructed before the assignment
    // destroys the previous one, so both exist for a moment. It is shown without exec(), which
    // lets the test go on and click.
    void abre(RegrasLogin regras)
    {
        login = std::make_unique<TFrmLoginSatelite>(std::move(regras));
        login->show();
    }
    void TearDown() override
    {
        // The dialog must go before the base fixture is torn down; left to the member's
        // destructor, it would outlive that teardown.
        login.reset();
        CoreTest::TearDown();
    }
    QLineEdit* edit(const char* name) { return login->findChild<QLineEdit*>(name); }
    // The click runs the connected handlers before it returns, so prompts and result can be
    // checked right after the call. The names passed to edit() must exist in the dialog, since a
    // failed lookup gives a null pointer.
    void attempt(const QString& user, const QString& password)
    {
        edit("EdtNom_Usu")->setText(user);
        edit("EdtDsc_Snh")->setText(password);
        login->findChild<QPushButton*>("BtnOk")->click();
    }
    // Visibility has to be tested too: a QDialog's result starts as 0, which equals Rejected, so a
    // dialog still open would pass for a refused one.
    bool closedWith(QDialog::DialogCode code) const { return !login->isVisible() && login->result() == code; }
    bool conectado() { return App::instance().DtbRADEZE().isOpen(); }

    std::unique_ptr<TFrmLoginSatelite> login;
};

TEST_F(LoginSateliteTest, AUserWithTheRightLogsInAndTheProgramReadsItsParameters)
{
    const QString nome = criaUsuario("SAT", "SENHA12", {"MitSirnel"});
    RegrasLogin regras = regrasDeTeste();
    int leituras = 0;
    regras.parametros = [&](TFrmLoginSatelite& l) {
        ++leituras;
        l.Sgl_Uni = "ABC";
        return RegrasLogin::Parametros::Carregados;
    };
    abre(regras);
    EXPECT_EQ(login->windowTitle(), "TESTE ACESSO");
    // The name goes in with a leading blank and its underscores turned to blanks: SAT_12 would be
    // typed as " SAT 12" and must come back as SAT_12, both in the edit and in Nom_Usu.
    attempt(" " + QString(nome).replace('_', ' '), "SENHA12");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(closedWith(QDialog::Accepted));
    EXPECT_TRUE(login->LoginOk);
    EXPECT_EQ(login->Nom_Usu, nome);
    EXPECT_EQ(edit("EdtNom_Usu")->text(), nome);
    EXPECT_GT(login->Cod_Usu, 1);
    EXPECT_EQ(login->Flg_GrpAdm, "N");
    EXPECT_EQ(login->Sgl_Uni, "ABC");
    EXPECT_EQ(leituras, 1);
}

// The right is a function of the group by component name, and by its description where the program names one.
TEST_F(LoginSateliteTest, WithoutTheRightTheProgramEndsOrTheDialogStaysAsTheProgramSays)
{
    const QString semDireito = criaUsuario("SEMDIR", "SENHA12", {"MitQuenor"});
    const QString outraFuncao = criaUsuario("OUTRA", "SENHA12", {"MitSirnel"});

    RegrasLogin fica = regrasDeTeste();
    fica.semDireitoEncerra = false;
    // This user does have the MitSirnel function, so the refusal below comes from the description
    // alone: the component name is not enough once a description is given.
    fica.funcaoDireito = "Outra descrição";
    abre(fica);
    attempt(outraFuncao, "SENHA12");
    EXPECT_EQ(prompts.texts(), QStringList{"sem direito"});
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(login->LoginOk);
    // The connection is closed even though the dialog stays open for another attempt.
    EXPECT_FALSE(conectado());

    prompts.clear();
    abre(regrasDeTeste());
    attempt(semDireito, "SENHA12");
    EXPECT_EQ(prompts.texts(), QStringList{"sem direito"});
    EXPECT_TRUE(closedWith(QDialog::Rejected));
    EXPECT_FALSE(conectado());
}

// One way of counting failures, and whether the third failed attempt already closes the dialog
// under it.
struct CasoContagem {
    RegrasLogin::Contagem contagem;
    bool fechaNaTerceira;
};

class LoginSateliteContagemTest : public LoginSateliteTest, public ::testing::WithParamInterface<CasoContagem> {};

// Two refusals of the server and one login without a user row: three confirmations, one failed user check.
TEST_P(LoginSateliteContagemTest, TheAttemptRuleDecidesWhichFailuresEndTheProgram)
{
    // The server accepts this login with the right password, but there is no user row, so SENHA12
    // gets past the connection and fails at the user check.
    const QString semFicha = createUser("SEMFICHA", "SENHA12", "A", true);
    RegrasLogin regras = regrasDeTeste();
    regras.contagem = GetParam().contagem;
    abre(regras);
    attempt(semFicha, "ERRADA");
    attempt(semFicha, "ERRADA");
    attempt(semFicha, "SENHA12");
    EXPECT_EQ(prompts.texts(), (QStringList{"banco", "banco", "sistema"}));
    EXPECT_EQ(closedWith(QDialog::Rejected), GetParam().fechaNaTerceira);
    EXPECT_FALSE(conectado());
    // Counting user failures, the two server refusals do not count: the third attempt is failure
    // 1, the fourth is failure 2 and leaves the dialog open, and the fifth is failure 3 and closes
    // it.
    if (!GetParam().fechaNaTerceira) {
        attempt(semFicha, "SENHA12");
        EXPECT_TRUE(login->isVisible());
        attempt(semFicha, "SENHA12");
        EXPECT_TRUE(closedWith(QDialog::Rejected));
    }
}

INSTANTIATE_TEST_SUITE_P(Regras, LoginSateliteContagemTest,
                         ::testing::Values(CasoContagem{RegrasLogin::Contagem::Confirmacoes, true},
                                           CasoContagem{RegrasLogin::Contagem::FalhasDeUsuario, false}));

// Only Marvesta updates the database: on one older than the scripts the login ends saying so, before it asks
// anything this release brings.
TEST_F(LoginSateliteTest, AnOlderDatabaseEndsTheLoginSendingTheUserToMarvesta)
{
    const QString nome = criaUsuario("SAT", "SENHA12", {"MitSirnel"});
    sql("UPDATE TbImpressaoScripts SET Cod_Imp = 'versao anterior'");
    // With the function gone, any call to it ahead of the version check would raise a server error
    // instead of the expected message.
    sql("DROP FUNCTION FnSenhaLoginConfere(varchar)");
    abre(regrasDeTeste());
    attempt(nome, "SENHA12");
    EXPECT_EQ(prompts.texts(), QStringList{kBancoDesatualizado});
    EXPECT_TRUE(closedWith(QDialog::Rejected));
    EXPECT_FALSE(conectado());
}

TEST_F(LoginSateliteTest, AnInactiveUserEndsTheProgramWhetherTheServerOrTheRowSaysSo)
{
    // This role may still connect, so the refusal has to come from the status in the user row.
    const QString linha = createUser("INATIVO", "SENHA12", "I");
    abre(regrasDeTeste());
    attempt(linha, "SENHA12");
    EXPECT_EQ(prompts.texts(), QStringList{"inativo"});
    EXPECT_TRUE(closedWith(QDialog::Rejected));
    EXPECT_FALSE(conectado());

    const QString semLogin = createUser("NOLOGIN", "SENHA12", "I");
    // Here PostgreSQL itself refuses the connection, yet the user must read the same message. The
    // quotes keep the role name's case.
    sql("ALTER ROLE \"" + semLogin + "\" NOLOGIN");
    prompts.clear();
    abre(regrasDeTeste());
    attempt(semLogin, "SENHA12");
    EXPECT_EQ(prompts.texts(), QStringList{"inativo"});
    EXPECT_TRUE(closedWith(QDialog::Rejected));
}

// A first-run dialog's OK checks the user's right and the parameter row again, keeping the connection; its
// cancel ends the login.
TEST_F(LoginSateliteTest, TheParameterStepRepeatsUntilReadOrEnded)
{
    const QString nome = criaUsuario("REPETE", "SENHA12", {"MitSirnel"});
    for (const bool encerra : {false, true}) {
        int leituras = 0;
        RegrasLogin regras = regrasDeTeste();
        regras.parametros = [&](TFrmLoginSatelite&) {
            // Readings 1 and 2 ask for a repeat and the third decides, so a single click on OK
            // must lead to exactly three calls.
            if (++leituras < 3)
                return RegrasLogin::Parametros::Repetir;
            return encerra ? RegrasLogin::Parametros::Encerra : RegrasLogin::Parametros::Carregados;
        };
        abre(regras);
        attempt(nome, "SENHA12");
        EXPECT_EQ(leituras, 3);
        EXPECT_TRUE(prompts.shown().isEmpty());
        EXPECT_TRUE(closedWith(encerra ? QDialog::Rejected : QDialog::Accepted));
        EXPECT_EQ(login->LoginOk, !encerra);
        EXPECT_EQ(conectado(), !encerra);
    }
}

// Sirnel reads the parameter row before the right: a branch without the row ends quietly.
TEST_F(LoginSateliteTest, ParametersReadBeforeTheRightEndTheLoginWithoutAQuestionOfRights)
{
    const QString semDireito = criaUsuario("SEMDIR", "SENHA12", {"MitQuenor"});
    RegrasLogin regras = regrasDeTeste();
    // The user lacks the right, so checking it first would prompt "sem direito"; the empty prompt
    // list shows that the parameters were read before it.
    regras.parametrosAntesDoDireito = true;
    regras.parametros = [](TFrmLoginSatelite&) { return RegrasLogin::Parametros::Encerra; };
    abre(regras);
    attempt(semDireito, "SENHA12");
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(closedWith(QDialog::Rejected));
}

TEST_F(LoginSateliteTest, F12FillsTheSupervisorFromTheSettingsAndNothingWithoutThem)
{
    abre(regrasDeTeste());
    QLineEdit* usuario = edit("EdtNom_Usu");
    usuario->setFocus();
    // Typed as keys because the edit filters and raises what is typed: the hyphen is dropped and
    // "ab-c" becomes "ABC".
    QTest::keyClicks(usuario, "ab-c");
    QTest::keyClick(usuario, Qt::Key_F12);
    EXPECT_EQ(usuario->text(), "ABC");
    EXPECT_EQ(edit("EdtDsc_Snh")->text(), "");

    // Written while the dialog is already open, so F12 has to look the settings up when pressed,
    // not only when the dialog is created.
    settings::writeDemoSettings();
    QTest::keyClick(usuario, Qt::Key_F12);
    EXPECT_EQ(usuario->text(), "SUPERVISOR");
    EXPECT_EQ(edit("EdtDsc_Snh")->text(), "KEBO");
    EXPECT_TRUE(login->isVisible());
}

// The satellite programs too tell a server that does not answer from a refused name or password.
TEST_F(LoginSateliteTest, NoServerAtTheBranchsAddressIsSaidSoAndNotTakenForAWrongPassword)
{
    const QString nome = criaUsuario("SAT", "SENHA12", {"MitSirnel"});
    const db::ConnectParams filial = App::instance().branchParams();
    db::ConnectParams semServidor = filial;
    // Only the port differs from the real branch, so the failure can come from nothing but the
    // missing server.
    semServidor.port = testsupport::freePort();
    App::instance().setBranchParams(semServidor);
    abre(regrasDeTeste());
    attempt(nome, "SENHA12");
    // Restored before the checks because the application object is shared, and the second attempt
    // below needs the real server.
    App::instance().setBranchParams(filial);
    EXPECT_EQ(prompts.texts(), QStringList{MensagemSemServidor(semServidor)});
    EXPECT_FALSE(conectado());
    EXPECT_TRUE(login->isVisible());

    prompts.clear();
    // The same dialog now reaches the server, and a wrong password gives the ordinary refusal, so
    // the two failures stay distinct.
    attempt(nome, "SENHA13");
    EXPECT_EQ(prompts.texts(), QStringList{"banco"});
}
