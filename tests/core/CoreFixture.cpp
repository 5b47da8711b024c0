#include "tests/core/CoreFixture.h"

#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/db/VerificadorSenha.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

void CoreTest::SetUp()
{
    DatabaseTest::SetUp();
    App::instance().setBranchParams(database->admin());
    // The recommended date format, so that the login asks nothing about it unless a test wants it to.
    settings::UserSettings().setValue("International/sShortDate", "dd/MM/yyyy");
}

void CoreTest::TearDown()
{
    App::instance().DtbRADEZE().close();
    App::instance().DtbVLSUPER().close();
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
    App::instance().DtbRADEZE().open(database->admin());
    SessionState& s = App::instance().session();
    s.Sgl_Uni = "CTR";
    s.Nom_Ope = "UNIDADE CENTRO";
    s.Cod_Grp = 1;
}

std::unique_ptr<TFrmLogin> CoreTest::entraPeloLogin(const QString& usuario, const QString& senha)
{
    auto login = std::make_unique<TFrmLogin>();
    App::instance().FrmLogin = login.get();
    login->show();
    login->findChild<QLineEdit*>("EdtNom_Usu")->setText(usuario);
    login->findChild<QLineEdit*>("EdtDsc_Snh")->setText(senha);
    login->findChild<QPushButton*>("BtnOk")->click();
    return login;
}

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

QString CoreTest::insereUsuario(const QString& base, const QString& typedPassword, int grupo, const QString& flgSit)
{
    // Program logins are upper case, as the access register takes them.
    const QString name = testLogin(base.toUpper());
    const QString verificador = db::verificadorSenha(*adminConnection, name, CodificaSenha(typedPassword));
    ComoSupervisor supervisor(*adminConnection);
    const int codigo = proximo(*adminConnection, "SELECT COALESCE(MAX(Cod_Usu), 0) + 1 FROM TbUsuarios");
    adminConnection->execParams("SELECT SpInsUsuarioBD($1, $2, $3, $4, NULL, NULL, $5)",
                                {name, verificador, codigo, grupo, flgSit});
    return name;
}

QString CoreTest::createUser(const QString& base, const QString& typedPassword, const QString& flgSit, bool withoutRow)
{
    if (withoutRow) {
        const QString name = testLogin(base);
        const QString verificador = db::verificadorSenha(*adminConnection, name, CodificaSenha(typedPassword));
        db::Query role(*adminConnection, "SELECT format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE \"Usuarios\"', :n::text, :p::text)");
        role.bind("n", name).bind("p", verificador).exec();
        role.first();
        adminConnection->execute(role.value(0).asString());
        return name;
    }
    const QString name = insereUsuario(base, typedPassword, 1, "A");
    if (flgSit != "A") {
        db::Query row(*adminConnection, "UPDATE TbUsuarios SET Flg_Sit = :s WHERE Nom_Usu = :n");
        row.bind("s", flgSit).bind("n", name).exec();
    }
    return name;
}

QString CoreTest::criaUsuario(const QString& base, const QString& typedPassword, const QStringList& direitos)
{
    int grupo = 0;
    {
        ComoSupervisor supervisor(*adminConnection);
        grupo = proximo(*adminConnection, "SELECT COALESCE(MAX(Cod_Grp), 0) + 1 FROM TbGrpUsu");
        adminConnection->execParams("SELECT SpGrvGrupoBD($1, $2, 'N')", {grupo, QStringLiteral("GRUPO %1").arg(base)});
        for (const QString& direito : direitos) {
            db::Query acesso(*adminConnection, "SELECT SpInsAcessoBD(:g, Cod_Fun) FROM TbFuncoes WHERE Nom_Obj = :o");
            acesso.bind("g", grupo).bind("o", direito).exec();
            if (!acesso.first())
                throw std::runtime_error(("no such right: " + direito).toStdString());
        }
    }
    return insereUsuario(base, typedPassword, grupo, "A");
}
