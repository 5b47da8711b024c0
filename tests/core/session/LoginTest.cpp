#include "core/session/ConexaoUsuario.h"
#include "core/session/TFrmIniSis.h"
#include "core/session/TFrmLogin.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/db/VerificadorSenha.h"
#include "platform/settings/AdminSecret.h"
#include "platform/settings/Settings.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/ServerClock.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
const QString kInvalido = "Usuário ou senha inválidos.";
}

class LoginTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        login = std::make_unique<TFrmLogin>();
        login->show();
    }
    void TearDown() override
    {
        login.reset();
        CoreTest::TearDown();
    }
    QLineEdit* edit(const char* name) { return login->findChild<QLineEdit*>(name); }
    void attempt(const QString& user, const QString& password)
    {
        edit("EdtNom_Usu")->setText(user);
        edit("EdtDsc_Snh")->setText(password);
        login->findChild<QPushButton*>("BtnOk")->click();
    }
    bool closedWith(QDialog::DialogCode code) const { return !login->isVisible() && login->result() == code; }

    std::unique_ptr<TFrmLogin> login;
};

TEST_F(LoginTest, SupervisorLogsInAndTheSessionHoldsTheBranch)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope, UF, Cod_Cnt, Cod_Emp) VALUES ('ABC', 'FILIAL ABC', 'RJ', '123', '002')");
    sql("UPDATE TbUF SET Alq_ICMSCtb = 18.5 WHERE Cod_UF = 'RJ'");
    sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, Flg_GruFran, nNumVrs, Msg_ECf, sNumPerLV) "
        "VALUES ('ABC', '2026/3', 'F', 2.2, repeat('M', 45), '9999/9')");
    attempt("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(closedWith(QDialog::Accepted));
    const SessionState& s = App::instance().session();
    EXPECT_TRUE(s.LoginOk);
    EXPECT_EQ(s.Cod_Usu, 1);
    EXPECT_EQ(s.Cod_Grp, 1);
    EXPECT_EQ(s.Flg_GrpAdm, "S");
    EXPECT_EQ(s.Sgl_Uni, "ABC");
    EXPECT_EQ(s.Nom_Ope, "FILIAL ABC");
    EXPECT_EQ(s.Cod_Cnt, "123");
    EXPECT_EQ(s.Msg_ECf, QString(40, 'M'));  // string[40]
    EXPECT_EQ(s.Flg_ECF, "N");               // null
    EXPECT_EQ(s.Flg_ImpNF, "N");             // null
    EXPECT_EQ(s.Flg_ImpNomECF, "N");
    EXPECT_DOUBLE_EQ(s.nNumVrs, 2.2);
    EXPECT_DOUBLE_EQ(s.Alq_ICMSCtb, 18.5);
    login->LePeriodoLV();
    EXPECT_EQ(s.sNumPerLV, "9999/9");
}

// A screen that changed the parameter row has App read it again: into the session, through the login while it lives;
// a new login starts the session afresh, and with no login left nothing is read.
TEST_F(LoginTest, TheParameterRowIsReadAgainThroughTheLivingLogin)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope) VALUES ('ABC', 'FILIAL ABC')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, Flg_GruFran, nNumVrs) VALUES ('ABC', '2026/1', 'F', 2.2)");
    attempt("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    ASSERT_TRUE(closedWith(QDialog::Accepted)) << prompts.texts().join('|').toStdString();
    const SessionState& s = App::instance().session();
    int avisos = 0;
    QObject ouvinte;
    QObject::connect(&App::instance().avisos(), &AvisosSessao::parametrosRecarregados, &ouvinte, [&] { ++avisos; });

    sql("UPDATE TbParametros SET Num_PerAtu = '2026/3'");
    EXPECT_TRUE(App::instance().recarregaParametros());
    EXPECT_EQ(s.Num_PerAtu, "2026/3");
    EXPECT_EQ(s.Cod_Usu, 1);
    EXPECT_EQ(avisos, 1);

    sql("UPDATE TbParametros SET Num_PerAtu = '2027/1'");
    login = std::make_unique<TFrmLogin>();
    EXPECT_EQ(s.Cod_Usu, 0);
    EXPECT_TRUE(s.Sgl_Uni.isEmpty());
    login.reset();
    EXPECT_FALSE(App::instance().recarregaParametros());
    EXPECT_TRUE(s.Num_PerAtu.isEmpty());
    EXPECT_EQ(avisos, 1);
}

TEST_F(LoginTest, InnerBlankOfTheUserNameIsSentAsUnderscore)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ABC')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran) VALUES ('ABC', 'G')");
    const QString name = createUser("JOAO", "SENHA12");  // JOAO_<pid>
    attempt("  " + QString(name).replace('_', ' ') + " ", "SENHA12");
    EXPECT_EQ(edit("EdtNom_Usu")->text(), name);
    EXPECT_TRUE(closedWith(QDialog::Accepted));
    EXPECT_EQ(App::instance().session().Flg_GruFran, "G");
}

TEST_F(LoginTest, WrongPasswordFiveTimesKeepsTheFormOpen)
{
    for (int i = 0; i < 5; ++i)
        attempt("SUPERVISOR", "ERRADA");
    EXPECT_EQ(prompts.texts(), QStringList(5, kInvalido));
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(App::instance().session().LoginOk);
}

// A server that does not answer is no wrong password: the user is told where the program looked, and the same
// name and password log in once the server answers.
TEST_F(LoginTest, NoServerAtTheBranchsAddressIsSaidSoAndNotTakenForAWrongPassword)
{
    const db::ConnectParams filial = App::instance().branchParams();
    db::ConnectParams semServidor = filial;
    semServidor.port = testsupport::freePort();
    App::instance().setBranchParams(semServidor);
    attempt("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    App::instance().setBranchParams(filial);
    EXPECT_EQ(prompts.texts(), QStringList{MensagemSemServidor(semServidor)});
    EXPECT_TRUE(prompts.texts().value(0).contains(QString::number(semServidor.port)));
    EXPECT_TRUE(login->isVisible());

    prompts.clear();
    attempt("SUPERVISOR", "ERRADA");
    EXPECT_EQ(prompts.texts(), QStringList{kInvalido});
}

TEST_F(LoginTest, ServerLoginWithoutUserRowEndsOnTheThirdAttempt)
{
    const QString name = createUser("SEMFICHA", "SENHA12", "A", true);
    attempt(name, "SENHA12");
    attempt(name, "SENHA12");
    EXPECT_TRUE(login->isVisible());
    attempt(name, "SENHA12");
    EXPECT_EQ(prompts.texts(), QStringList(3, kInvalido));
    EXPECT_TRUE(closedWith(QDialog::Rejected));
    EXPECT_FALSE(App::instance().session().LoginOk);
}

TEST_F(LoginTest, InactiveUserIsRefusedAtOnce)
{
    const QString name = createUser("INATIVO", "SENHA12", " I ");
    attempt(name, "SENHA12");
    EXPECT_EQ(prompts.texts(), QStringList{"Usuário inativo."});
    EXPECT_TRUE(closedWith(QDialog::Rejected));
}

TEST_F(LoginTest, UnknownEnvironmentFlagEndsTheLogin)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ABC')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran) VALUES ('ABC', 'X')");
    attempt("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    EXPECT_EQ(prompts.texts(), QStringList{"Erro: ambiente do sistema (PELX Rio ou Franquia) não identificado."});
    EXPECT_TRUE(closedWith(QDialog::Rejected));
    EXPECT_FALSE(App::instance().session().LoginOk);
}

// Empty TbParametros: the first-run dialog comes back after each OK while there is no row; its cancel ends
// the login.
TEST_F(LoginTest, EmptyParameterRowShowsTheFirstRunDialogUntilCancelled)
{
    int dialogos = 0;
    prompts.onDialog([&](QDialog& d) {
        EXPECT_TRUE(qobject_cast<TFrmIniSis*>(&d));
        const char* botao = ++dialogos < 3 ? "BtnOk" : "BtnCancelar";
        d.findChild<QPushButton*>(botao)->click();
        return d.result();
    });
    attempt("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    EXPECT_EQ(dialogos, 3);
    EXPECT_EQ(prompts.texts(), QStringList(2, "É necessário preencher o Cadastro Inicial completamente."));
    EXPECT_TRUE(closedWith(QDialog::Rejected));
    EXPECT_FALSE(App::instance().session().LoginOk);
}

// The registers saved from the first-run dialog give the parameter row: its OK shows the tips and the login
// goes on with the branch's parameters.
TEST_F(LoginTest, FirstRunDialogThatCreatesTheParameterRowLogsIn)
{
    QStringList dialogos;
    prompts.onDialog([&](QDialog& d) {
        dialogos << d.metaObject()->className();
        if (qobject_cast<TFrmIniSis*>(&d)) {
            sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope) VALUES ('ABC', 'FILIAL ABC')");
            sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran) VALUES ('ABC', 'F')");
            d.findChild<QPushButton*>("BtnOk")->click();
            return d.result();
        }
        return int(QDialog::Rejected);  // the tips window, closed
    });
    attempt("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    EXPECT_EQ(dialogos, (QStringList{"TFrmIniSis", "TFrmDicas"}));
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(closedWith(QDialog::Accepted));
    EXPECT_TRUE(App::instance().session().LoginOk);
    EXPECT_EQ(App::instance().session().Nom_Ope, "FILIAL ABC");
}

TEST_F(LoginTest, MissingVersionColumnIsAddedAsVersionOne)
{
    settings::AdminSecret::write({"sa", testsupport::TestServer::admin().password});
    sql("ALTER TABLE TbParametros DROP COLUMN nNumVrs");
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ABC')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran, Num_Vrs) VALUES ('ABC', 'F', 3)");
    attempt("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    EXPECT_TRUE(closedWith(QDialog::Accepted)) << prompts.texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(App::instance().session().nNumVrs, 1);
}

// The column and its first value come in one transaction: when the value cannot be written, the column is
// not left behind to pass for a finished change.
TEST_F(LoginTest, AVersionColumnThatCannotBeFilledIsNotAdded)
{
    settings::AdminSecret::write({"sa", testsupport::TestServer::admin().password});
    sql("ALTER TABLE TbParametros DROP COLUMN nNumVrs");
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ABC')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran, Num_Vrs) VALUES ('ABC', 'F', 3)");
    sql("CREATE FUNCTION dbo.TgRecusa() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE EXCEPTION ''recusado''; END'; "
        "CREATE TRIGGER TgRecusa BEFORE UPDATE ON TbParametros FOR EACH ROW EXECUTE FUNCTION dbo.TgRecusa()");
    attempt("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_EQ(prompts.texts().first(), "Houve um erro na atualização automática de banco de dados.");
    db::Query coluna(*adminConnection, "SELECT 1 FROM information_schema.columns WHERE table_name = 'tbparametros' "
                                       "AND column_name = 'nnumvrs'");
    EXPECT_FALSE(coluna.exec().hasRow());
}

// F12 fills the demo's login only on a machine where the demo was installed; elsewhere it leaves the edits alone.
TEST_F(LoginTest, OnlyAllowedCharactersAreTypedInUpperCaseAndF12FillsTheDemoLoginOnlyWhereTheDemoIs)
{
    QLineEdit* user = edit("EdtNom_Usu");
    user->setFocus();
    QTest::keyClicks(user, "ab-c;d_1 2");
    EXPECT_EQ(user->text(), "ABCD_1 2");
    QTest::keyClick(user, Qt::Key_F12);
    EXPECT_EQ(user->text(), "ABCD_1 2");
    EXPECT_EQ(edit("EdtDsc_Snh")->text(), "");

    settings::writeDemoSettings();
    QTest::keyClick(user, Qt::Key_F12);
    EXPECT_EQ(user->text(), "SUPERVISOR");
    EXPECT_EQ(edit("EdtDsc_Snh")->text(), "KEBO");
    EXPECT_TRUE(login->isVisible());  // filled, not submitted
}

// The template is a branch built by the installed server tool without the demo: its supervisor has the password
// the installer gave, on the server and in his user row, and the demo's is refused everywhere.
TEST_F(LoginTest, ABranchBuiltWithoutTheDemoHasNoSupervisorWithTheDemoPassword)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ABC')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran) VALUES ('ABC', 'F')");
    attempt("SUPERVISOR", "KEBO");
    EXPECT_EQ(prompts.texts(), QStringList{kInvalido});
    EXPECT_FALSE(App::instance().DtbRADEZE().isOpen());

    db::Query linha(*adminConnection, "SELECT ConfereHashSenha(:demo, Dsc_Snh), ConfereHashSenha(:dada, Dsc_Snh) "
                                      "FROM TbUsuarios WHERE Cod_Usu = 1");
    linha.bind("demo", CodificaSenha("KEBO")).bind("dada", CodificaSenha(testsupport::TestServer::senhaSupervisor())).exec();
    ASSERT_TRUE(linha.first());
    EXPECT_FALSE(linha.value(0).variant().toBool());
    EXPECT_TRUE(linha.value(1).variant().toBool());

    prompts.clear();
    edit("EdtNom_Usu")->setText("SUPERVISOR");
    edit("EdtDsc_Snh")->clear();
    QTest::keyClicks(edit("EdtDsc_Snh"), testsupport::TestServer::senhaSupervisor().toLower());  // raised as typed
    login->findChild<QPushButton*>("BtnOk")->click();
    EXPECT_TRUE(closedWith(QDialog::Accepted)) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(App::instance().session().Cod_Usu, 1);
}

// An ordinary user's connection can neither read the password hashes nor find the administrator password.
TEST_F(LoginTest, OrdinaryUserCannotReadSecrets)
{
    const QString name = createUser("COMUM", "SENHA12");
    db::Connection user("comum");
    user.open(database->as(name, CodificaSenha("SENHA12")));
    for (const char* forbidden : {"SELECT Dsc_Snh FROM TbUsuarios", "SELECT * FROM TbUsuarios",
                                  "SELECT rolpassword FROM pg_authid", "UPDATE TbUsuarios SET Dsc_Snh = 'x'"}) {
        EXPECT_THROW(user.execute(forbidden), db::DbError) << forbidden;
    }
    db::Query visible(user, "SELECT Nom_Usu FROM TbUsuarios WHERE Cod_Usu = 1");
    visible.exec();
    ASSERT_TRUE(visible.first());
    EXPECT_EQ(visible.value(0).asString(), "SUPERVISOR");
    db::Query secret(user, "SELECT COUNT(*) FROM TbParametros WHERE Snh_SA IS NOT NULL");
    secret.exec();
    secret.first();
    EXPECT_EQ(secret.value(0).asInt(), 0);
}

// An attempt that does not authenticate leaves no connection behind: the next attempt, under another name,
// connects as that name, so the server judges the user the program shows.
TEST_F(LoginTest, AFailedAttemptClosesItsConnectionAndTheNextIsTheNewUsersOwn)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ABC')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran) VALUES ('ABC', 'F')");
    const QString semFicha = createUser("SEMFICHA", "SENHA12", "A", true);
    attempt(semFicha, "SENHA12");
    EXPECT_EQ(prompts.texts(), QStringList{kInvalido});
    EXPECT_FALSE(App::instance().DtbRADEZE().isOpen());

    // A login that may not connect (an inactive user's) is told so, and leaves nothing open either.
    const QString inativo = createUser("INATIVO", "SENHA12", "I");
    sql("ALTER ROLE \"" + inativo + "\" NOLOGIN");
    prompts.clear();
    attempt(inativo, "SENHA12");
    EXPECT_EQ(prompts.texts(), QStringList{"Usuário inativo."});
    EXPECT_FALSE(App::instance().DtbRADEZE().isOpen());

    prompts.clear();
    attempt("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    EXPECT_TRUE(closedWith(QDialog::Accepted)) << prompts.texts().join('|').toStdString();
    db::Query quem(App::instance().DtbRADEZE(), "SELECT session_user");
    quem.exec();
    ASSERT_TRUE(quem.first());
    EXPECT_EQ(quem.value(0).asString(), "SUPERVISOR");
}

// The password check answers for the connected user only, so it tells nobody whether another user's password
// is right; the hash check behind it is for the server's own functions.
TEST_F(LoginTest, ThePasswordCheckAnswersOnlyForTheConnectedUser)
{
    const QString name = createUser("COMUM", "SENHA12");
    db::Connection user("comum");
    user.open(database->as(name, CodificaSenha("SENHA12")));
    auto confere = [&](const QString& usuario, const QString& senha) {
        db::Query q(user, "SELECT count(*) FROM FnConfereSenha(:n, :s)");
        q.bind("n", usuario).bind("s", CodificaSenha(senha)).exec();
        q.first();
        return q.value(0).asInt();
    };
    EXPECT_EQ(confere(name, "SENHA12"), 1);
    EXPECT_EQ(confere(name, "SENHA13"), 0);
    EXPECT_EQ(confere("SUPERVISOR", testsupport::TestServer::senhaSupervisor()), 0);
    EXPECT_THROW(user.execute("SELECT ConfereHashSenha('x', 'y')"), db::DbError);

    // Against a verifier computed by the client library, as the programs store them, and a legacy bcrypt hash.
    const QString verificador = db::verificadorSenha(*adminConnection, name, CodificaSenha("SENHA12"));
    db::Query hash(*adminConnection, "SELECT ConfereHashSenha(:a, :v), ConfereHashSenha(:b, :v), "
                                     "ConfereHashSenha(:a, crypt(:a, gen_salt('bf'))), ConfereHashSenha(:a, 'SCRAM-SHA-256$x')");
    hash.bind("a", CodificaSenha("SENHA12")).bind("b", CodificaSenha("SENHA13")).bind("v", verificador).exec();
    ASSERT_TRUE(hash.first());
    EXPECT_TRUE(hash.value(0).variant().toBool());
    EXPECT_FALSE(hash.value(1).variant().toBool());
    EXPECT_TRUE(hash.value(2).variant().toBool());
    EXPECT_FALSE(hash.value(3).variant().toBool());
}

// The program's first run on a branch server whose database is still empty: the workstation's administrator login
// builds it, and the person installing gives the supervisor's password, typed twice as the login window takes it.
// Cancelled, nothing is built.
TEST_F(LoginTest, TheProgramBuildingAnEmptyBranchTakesTheSupervisorsPasswordFromThePersonInstalling)
{
    testsupport::TestDatabase vazia(testsupport::TestDatabase::Contents::Empty);
    App::instance().setBranchParams(vazia.admin());
    settings::AdminSecret::write({"sa", testsupport::TestServer::admin().password});
    db::Connection banco("primeira-execucao");
    banco.open(vazia.admin());
    auto tabelas = [&] {
        db::Query q(banco, "SELECT count(*) FROM pg_tables WHERE schemaname = 'dbo'");
        q.exec().first();
        return q.value(0).asInt();
    };

    try {
        App::instance().atualizaEstrutura(false, PedeSenhaSupervisor);
        ADD_FAILURE() << "built without the supervisor's password";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "Operação cancelada: senha do usuário SUPERVISOR não informada.");
    }
    EXPECT_EQ(tabelas(), 0);

    // The supervisor's login belongs to the whole server and exists already (the test run's): the person installing
    // gives its password, whatever its length, which is proved and never set; another one creates nothing.
    const QString senha = testsupport::TestServer::senhaSupervisor();
    prompts.clear();
    prompts.answerSecret("abc");
    try {
        App::instance().atualizaEstrutura(false, PedeSenhaSupervisor);
        ADD_FAILURE() << "built with another supervisor's password";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("tem outra senha")) << e.what();
    }
    EXPECT_EQ(tabelas(), 0);
    prompts.clear();
    prompts.answerSecret(senha.toLower());
    EXPECT_TRUE(App::instance().atualizaEstrutura(false, PedeSenhaSupervisor));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().value(0).endsWith("informe a senha dele:")) << prompts.texts().value(0).toStdString();
    EXPECT_GT(tabelas(), 0);

    db::Query linha(banco, "SELECT ConfereHashSenha(:demo, Dsc_Snh), ConfereHashSenha(:dada, Dsc_Snh) FROM TbUsuarios "
                           "WHERE Cod_Usu = 1");
    linha.bind("demo", CodificaSenha("KEBO")).bind("dada", CodificaSenha(senha)).exec();
    ASSERT_TRUE(linha.first());
    EXPECT_FALSE(linha.value(0).variant().toBool());
    EXPECT_TRUE(linha.value(1).variant().toBool());
    db::Connection supervisor("supervisor-da-filial");
    EXPECT_THROW(supervisor.open(vazia.as("SUPERVISOR", CodificaSenha("KEBO"))), db::DbError);
    supervisor.open(vazia.as("SUPERVISOR", CodificaSenha(senha)));
    db::Query membro(supervisor, "SELECT pg_has_role('Usuarios', 'MEMBER')");
    ASSERT_TRUE(membro.exec().first());
    EXPECT_TRUE(membro.value(0).variant().toBool());
}
