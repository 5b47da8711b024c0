#pragma once

#include "core/session/App.h"
#include "core/session/TFrmLogin.h"
#include "platform/ui/Prompts.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <memory>

// A clone of the template as the branch database of the program, and a prompt script for its boxes.
class CoreTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A program user of the administrators' group 1, made as the access register makes one (the server login
    // and its row through SpInsUsuarioBD, the password as its verifier). withoutRow leaves a bare login with no
    // row; "I" keeps the login able to connect while the row says inactive. The name carries the pid: logins
    // are shared by every database of the server.
    QString createUser(const QString& base, const QString& typedPassword, const QString& flgSit = "A",
                       bool withoutRow = false);
    // An ordinary program user: a group of its own, not an administrators' one, holding only the rights named
    // (components of TbFuncoes), all made through the program's own user, group and right functions.
    QString criaUsuario(const QString& base, const QString& typedPassword, const QStringList& direitos = {});
    // A login name unique on the server (the base and the pid), dropped after the test: for logins a test
    // creates or renames to.
    QString testLogin(const QString& base);

    // The clone as the program's own connection, with a session of the branch "CTR" in group 1, for screens
    // tested without going through the login.
    void abreSessaoFilial();
    // A login form that becomes the session, with the user and password typed and OK clicked.
    std::unique_ptr<TFrmLogin> entraPeloLogin(const QString& usuario, const QString& senha);

    ui::ScriptedPrompts prompts;

private:
    QString insereUsuario(const QString& base, const QString& typedPassword, int grupo, const QString& flgSit);
    QStringList roles_;
};
