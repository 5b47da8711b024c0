#include "tests/core/CoreFixture.h"

#include "core/Senha.h"
#include "core/SessionState.h"
#include "platform/db/Query.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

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

QString CoreTest::createUser(const QString& base, const QString& typedPassword, const QString& flgSit, bool withoutRow)
{
    const QString name = testLogin(base);
    const QString scrambled = CodificaSenha(typedPassword);
    db::Query role(*adminConnection, "SELECT format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE \"Usuarios\"', :n::text, :p::text)");
    role.bind("n", name).bind("p", scrambled).exec();
    role.first();
    adminConnection->execute(role.value(0).asString());
    if (!withoutRow) {
        db::Query row(*adminConnection, "INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit) "
                                        "VALUES ((SELECT MAX(Cod_Usu) + 1 FROM TbUsuarios), 1, :n, crypt(:p, gen_salt('bf')), :s)");
        row.bind("n", name).bind("p", scrambled).bind("s", flgSit).exec();
    }
    return name;
}
