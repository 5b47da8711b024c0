/*
 * Gives each test a prepared database, users with real server logins, and ways to act as them.
 * Every user made here is noted twice: the password in senhas_, from which entraComo and sessao
 * open connections, and the role name in roles_, from which TearDown drops it. adminConnection
 * does the preparing and checking, while the program's own connection or a separate session
 * carries out what a user does. A user must therefore be created before any session is opened in
 * that name.
 */
#include "tests/core/CoreFixture.h"

#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/db/VerificadorSenha.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

void CoreTest::SetUp()
{
    DatabaseTest::SetUp();
    App::instance().setBranchParams(database->admin());
    // The recommended date format, so that the login asks nothing about it unless a test wants it to.
    settings::UserSettings().setValue("International/sShortDate", "dd/MM/yyyy");
    // Lets entraComo and sessao open the supervisor like any other user, although no test creates
    // it.
    senhas_.insert("SUPERVISOR", testsupport::TestServer::senhaSupervisor());  // the run's supervisor, one for the server
}

void CoreTest::TearDown()
{
    // User sessions are closed first, so that none is still running under a role about to be
    // dropped.
    App::instance().DtbRADEZE().close();
    App::instance().DtbVLSUPER().close();
    sessoes_.clear();
    // Roles belong to the whole PostgreSQL server and do not vanish with a database, so they are
    // dropped by name. A refused drop does not stop the loop or the rest of the clean-up.
    for (const QString& role : roles_) {
        try {
            adminConnection->execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
        } catch (const db::DbError&) {
        }
    }
    DatabaseTest::TearDown();
}

void CoreTest::abreSessaoFilial()
{
    // The branch user is made on the first call and reused by later ones in the same test.
    if (usuarioFilial_.isEmpty())
        usuarioFilial_ = createUser("filial", "filial1");
    entraComo(usuarioFilial_);
}

// Puts the program in the state after a login, without the login window: its connection is
// reopened as the user and the session fields are filled. The user needs a row in TbUsuarios, as
// both codes are read from it.
void CoreTest::entraComo(const QString& nome)
{
    db::Connection& programa = App::instance().DtbRADEZE();
    programa.close();
    programa.open(database->as(nome, CodificaSenha(senhas_.value(nome))));
    db::Query q(*adminConnection, "SELECT Cod_Usu, Cod_Grp FROM TbUsuarios WHERE Nom_Usu = :n");
    q.bind("n", nome).exec();
    q.first();
    SessionState& s = App::instance().session();
    s.Sgl_Uni = "CTR";
    s.Nom_Ope = "UNIDADE CENTRO";
    s.Cod_Usu = q.value(0).asInt();
    s.Cod_Grp = q.value(1).asInt();
    s.Nom_Usu = nome;
}

// A second connection beside the program's, one for each user, opened on first use and kept until
// TearDown. The reference stays good when more sessions are added, because the map holds pointers.
db::Connection& CoreTest::sessao(const QString& nome)
{
    std::unique_ptr<db::Connection>& c = sessoes_[nome];
    if (!c) {
        c = std::make_unique<db::Connection>("sessao_" + nome);
        c->open(database->as(nome, CodificaSenha(senhas_.value(nome))));
    }
    return *c;
}

// Returns the first column of the first row as text, read through the administrator's connection.
QString CoreTest::valor(const QString& select)
{
    db::Query q(*adminConnection, select);
    q.exec();
    q.first();
    return q.value(0).asString();
}

QString CoreTest::filialPropria() { return valor("SELECT FnFilialPropria()"); }

// Sets the counter one below the wanted number, so that the next draw gives that number, and
// returns the old value for restauraContador. With the counter at 12 and 500 wanted, it stores 499
// and returns 12.
int CoreTest::numeroSeguinte(const QString& sequencia, int numero)
{
    // The aggregate gives a row even when the counter does not exist yet; the old value is then 0.
    db::Query antes(*adminConnection, "SELECT coalesce(max(Num_Seq), 0) FROM TbCtrSequencia WHERE Nom_Seq = :s");
    antes.bind("s", sequencia).exec();
    antes.first();
    db::Query q(*adminConnection, "INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES (:s, :n) "
                                  "ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = EXCLUDED.Num_Seq");
    q.bind("s", sequencia).bind("n", numero - 1).exec();
    return antes.value(0).asInt();
}

// Never moves the counter back. After 500 was drawn, an old value of 12 leaves 500 in place, while
// an old value of 800 is restored, so numbers already given are not given again.
void CoreTest::restauraContador(const QString& sequencia, int anterior)
{
    db::Query q(*adminConnection, "UPDATE TbCtrSequencia SET Num_Seq = greatest(Num_Seq, :a) WHERE Nom_Seq = :s");
    q.bind("a", anterior).bind("s", sequencia).exec();
}

void CoreTest::abreCCF(db::Connection& usuario, int numero)
{
    const int anterior = numeroSeguinte("NUM_CCF", numero);
    const int aberto = db::callFunction(usuario, "SpNovoCCF", {{"SglUni", filialPropria()}}).value(0).toInt();
    // Restored before the check, so the counter is in order even when the next lines throw.
    restauraContador("NUM_CCF", anterior);
    // A different number means that SpNovoCCF returned a cash already open. Failing here is
    // clearer than letting the test go on with the wrong one.
    if (aberto != numero)
        throw std::runtime_error("SpNovoCCF gave the open cash " + std::to_string(aberto) + ", not a new one");
}

void CoreTest::abreBCX(db::Connection& usuario, int numero, int ccf)
{
    const int anterior = numeroSeguinte("NUM_BCX", numero);
    // Asked through the user's own connection, so session_user names that user and the book is
    // opened under the right code.
    db::Query q(usuario, "SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = session_user");
    q.exec();
    q.first();
    db::callFunction(usuario, "SpIncBCX",
                     {{"SglUni", filialPropria()}, {"QtdBCX", 0}, {"StrBCX", ""}, {"BcxGrupo", -1}, {"Num_CCF", ccf},
                      {"Cod_Usu", q.value(0).asInt()}, {"DatBCX", QDate::currentDate().startOfDay()}});
    restauraContador("NUM_BCX", anterior);
}

// Returns the dialog after the click has been handled, whether the login succeeded or not, so the
// caller can inspect its result and fields.
std::unique_ptr<TFrmLogin> CoreTest::entraPeloLogin(const QString& usuario, const QString& senha)
{
    auto login = std::make_unique<TFrmLogin>();
    login->show();
    login->findChild<QLineEdit*>("EdtNom_Usu")->setText(usuario);
    login->findChild<QLineEdit*>("EdtDsc_Snh")->setText(senha);
    login->findChild<QPushButton*>("BtnOk")->click();
    return login;
}

// The process number keeps test programs running at once on one server from taking the same role
// name: "filial" in process 4711 becomes filial_4711. The name is noted before the role exists, so
// TearDown also covers a creation that stops halfway.
QString CoreTest::testLogin(const QString& base)
{
    const QString name = QStringLiteral("%1_%2").arg(base).arg(QCoreApplication::applicationPid());
    roles_ << name;
    return name;
}

namespace {

// The administration functions check their caller by session_user: the owner's connection acts as the
// supervisor, as the access register does, while it makes users.
class ComoSupervisor {
public:
    // The destructor gives the identity back at the end of the scope, also when a statement
    // throws, so later statements run as the owner again.
    explicit ComoSupervisor(db::Connection& c) : c_(c) { c_.execute("SET SESSION AUTHORIZATION \"SUPERVISOR\""); }
    ~ComoSupervisor() { c_.execute("RESET SESSION AUTHORIZATION"); }

private:
    db::Connection& c_;
};

int proximo(db::Connection& c, const QString& sql)
{
    db::Query q(c, sql);
    q.exec();
    q.first();
    return q.value(0).asInt();
}

}  // namespace

QString CoreTest::insereUsuario(const QString& base, const QString& typedPassword, int grupo, const QString& flgSit,
                               const QString& conta)
{
    // Program logins are upper case, as the access register takes them.
    const QString name = testLogin(base.toUpper());
    // Derived from the same encoded password that entraComo and sessao send, or the login would be
    // refused. It is computed before the change to the supervisor below, while the connection
    // still acts as the owner.
    const QString verificador = db::verificadorSenha(*adminConnection, name, CodificaSenha(typedPassword));
    senhas_.insert(name, typedPassword);
    ComoSupervisor supervisor(*adminConnection);
    // The highest code plus one, so an empty table starts at 1.
    const int codigo = proximo(*adminConnection, "SELECT COALESCE(MAX(Cod_Usu), 0) + 1 FROM TbUsuarios");
    // No account must reach the server as null, not as an empty text.
    const QVariant numCnt = conta.isEmpty() ? QVariant() : QVariant(conta);
    adminConnection->execParams("SELECT SpInsUsuarioBD($1, $2, $3, $4, NULL, $5, $6)",
                                {name, verificador, codigo, grupo, numCnt, flgSit});
    return name;
}

QString CoreTest::createUser(const QString& base, const QString& typedPassword, const QString& flgSit, bool withoutRow)
{
    // Makes only the role, for tests of a login that the database accepts and the program does
    // not. The status is not used here, and the name keeps its case, unlike in insereUsuario.
    if (withoutRow) {
        const QString name = testLogin(base);
        senhas_.insert(name, typedPassword);
        const QString verificador = db::verificadorSenha(*adminConnection, name, CodificaSenha(typedPassword));
        db::Query role(*adminConnection, "SELECT format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE \"Usuarios\"', :n::text, :p::text)");
        role.bind("n", name).bind("p", verificador).exec();
        role.first();
        adminConnection->execute(role.value(0).asString());
        return name;
    }
    // Created active in group 1; any other status is set afterwards by a direct update of the row.
    const QString name = insereUsuario(base, typedPassword, 1, "A");
    if (flgSit != "A") {
        db::Query row(*adminConnection, "UPDATE TbUsuarios SET Flg_Sit = :s WHERE Nom_Usu = :n");
        row.bind("s", flgSit).bind("n", name).exec();
    }
    return name;
}

QString CoreTest::criaCaixa(const QString& base, const QString& typedPassword)
{
    // The account is put in place before the user that refers to it. The conflict clause lets a
    // test make several cashiers.
    sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES (FnFilialPropria(), '1.1.05', 'ADIANTAMENTO CAIXA') "
        "ON CONFLICT DO NOTHING");
    return insereUsuario(base, typedPassword, 1, "A", "1.1.05");
}

void CoreTest::concedeMovimentoLivre(const QString& login)
{
    // PostgreSQL finds a function by name and argument types, so this list must change together
    // with the function's signature.
    adminConnection->execute(QStringLiteral("GRANT EXECUTE ON FUNCTION dbo.SpInsMovBcx(varchar, integer, integer, varchar, "
                                            "integer, varchar, integer, numeric, numeric, text, varchar, varchar, integer, "
                                            "varchar, timestamp) TO \"%1\"")
                                 .arg(login));
}

// Makes a new group for each user, so the rights given here are not shared with other users.
QString CoreTest::criaUsuario(const QString& base, const QString& typedPassword, const QStringList& direitos)
{
    int grupo = 0;
    {
        // The inner block ends the supervisor's role before insereUsuario, which computes the
        // verifier as the owner and then takes the role itself.
        ComoSupervisor supervisor(*adminConnection);
        grupo = proximo(*adminConnection, "SELECT COALESCE(MAX(Cod_Grp), 0) + 1 FROM TbGrpUsu");
        adminConnection->execParams("SELECT SpGrvGrupoBD($1, $2, 'N')", {grupo, QStringLiteral("GRUPO %1").arg(base)});
        for (const QString& direito : direitos) {
            db::Query acesso(*adminConnection, "SELECT SpInsAcessoBD(:g, Cod_Fun) FROM TbFuncoes WHERE Nom_Obj = :o");
            acesso.bind("g", grupo).bind("o", direito).exec();
            // The select gives no row when no function has that object name. Throwing shows a
            // misspelt right at once, where the user would otherwise just lack it.
            if (!acesso.first())
                throw std::runtime_error(("no such right: " + direito).toStdString());
        }
    }
    return insereUsuario(base, typedPassword, grupo, "A");
}
