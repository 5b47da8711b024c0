#pragma once

#include "core/session/App.h"
#include "core/session/TFrmLogin.h"
#include "platform/ui/Prompts.h"
#include "tests/support/TestDatabase.h"

#include <QHash>
#include <QString>
#include <map>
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
    // A cashier: a program user of group 1 holding the salary-advance account "1.1.05" of the own branch (the
    // branch of TbParametros; the account is made when missing), given as the access register gives it.
    QString criaCaixa(const QString& base, const QString& typedPassword);
    // An ordinary program user: a group of its own, not an administrators' one, holding only the rights named
    // (components of TbFuncoes), all made through the program's own user, group and right functions.
    QString criaUsuario(const QString& base, const QString& typedPassword, const QStringList& direitos = {});
    // The first value of a query on the owner's connection, as text.
    QString valor(const QString& select);
    // Tests that book cash movements of their own: the server's free-movement writer, which no program user
    // may call, granted to that one login.
    void concedeMovimentoLivre(const QString& login);
    // A login name unique on the server (the base and the pid), dropped after the test: for logins a test
    // creates or renames to.
    QString testLogin(const QString& base);

    // The clone as the program's own connection, logged on as a program user of the administrators' group 1 (made
    // once per test), with a session of the branch "CTR", for screens tested without going through the login.
    void abreSessaoFilial();
    // The program's connection and session become those of a user made by createUser or criaUsuario: his code,
    // name and group, on the branch "CTR".
    void entraComo(const QString& nome);
    // A connection of its own logged on as a user made by createUser or criaUsuario, opened once per test.
    db::Connection& sessao(const QString& nome);
    // The password typed for a user made by createUser or criaUsuario.
    QString senhaDigitada(const QString& nome) const { return senhas_.value(nome); }

    // Cash books of the own branch opened the real way, on a program user's connection: its consolidated cash as
    // the cash-opening screen asks for it (SpNovoCCF: a new one only when the day has none open) and his bulletin
    // in it (SpIncBCX: he needs his salary-advance account). The counter is set just before, so that the number
    // drawn is the one the test names.
    void abreCCF(db::Connection& usuario, int numero);
    void abreBCX(db::Connection& usuario, int numero, int ccf);
    // A login form, which starts and fills the session, with the user and password typed and OK clicked.
    std::unique_ptr<TFrmLogin> entraPeloLogin(const QString& usuario, const QString& senha);

    ui::ScriptedPrompts prompts;

private:
    QString insereUsuario(const QString& base, const QString& typedPassword, int grupo, const QString& flgSit,
                          const QString& conta = {});
    // The branch of the database's parameter row.
    QString filialPropria();
    // The counter set so that `numero` is drawn next; its value before. Restored after the draw to no less
    // than it was, as a counter never goes back.
    int numeroSeguinte(const QString& sequencia, int numero);
    void restauraContador(const QString& sequencia, int anterior);

    QStringList roles_;
    QString usuarioFilial_;
    QHash<QString, QString> senhas_;
    std::map<QString, std::unique_ptr<db::Connection>> sessoes_;
};
