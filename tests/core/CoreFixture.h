#pragma once

#include "core/App.h"
#include "core/TFrmLogin.h"
#include "platform/ui/Prompts.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <memory>

// A clone of the template as the branch database of the program, and a prompt script for its boxes.
class CoreTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A program user: the server login (password = scrambled typed password) and, unless withoutRow, its
    // TbUsuarios row in group 1. The name carries the pid: logins are shared by every database of the server.
    QString createUser(const QString& base, const QString& typedPassword, const QString& flgSit = "A",
                       bool withoutRow = false);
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
    QStringList roles_;
};
