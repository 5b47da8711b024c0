#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Numeros.h"

#include <QChar>
#include <QString>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDmAlunos;
class TFrmLogin;
class TFrmMain;
struct SessionState;

// The run-time number format of the program: the separators it formats and reads numbers with.
using NumberFormat = db::NumberSeparators;

// The program-wide instances: the two connections, the session (the login form), the main window.
class App {
public:
    static App& instance();

    db::Connection& DtbRADEZE();
    db::Connection& DtbVLSUPER();

    // Where the branch database is: the "RadEzePrd" alias, or else the embedded default (started on demand).
    db::ConnectParams branchParams();
    void setBranchParams(const db::ConnectParams& p) { branch_ = p; }
    // Whether the branch database is the embedded default of this machine.
    bool embedded() const { return embedded_; }

    // Opens the administrator connection on the branch database with the administrator login of this
    // machine's protected settings; asks for the password when there is none. Throws db::DbError.
    void openAdmin();

    // Brings the branch database up to this program's scripts when it is behind: on the administrator login
    // stored on this machine, or else, once a user is logged in (userConnected), after asking for the
    // administrator's password. Throws server::ServerError or db::DbError; false when the user declined.
    bool atualizaEstrutura(bool userConnected);

    // Ends the run: frees the main window and the session and closes and removes the program-wide
    // connections while the toolkit's connection registry still exists. Every way out of the program passes here.
    void encerra();

    // The data modules of the areas live from the login to the end of the run. Each area registers a factory
    // when the program loads (it sets its own member below); criaModulos runs them once the user is logged in.
    using FabricaModulo = std::function<QObject*(App&)>;
    static bool registraModulo(FabricaModulo fabrica);
    void criaModulos();
    void liberaModulos();

    SessionState& session();
    TDmAlunos* DmAlunos = nullptr;
    TFrmLogin* FrmLogin = nullptr;
    // Qualified: the programs' own main windows live in namespaces of the same name.
    ::TFrmMain* FrmMain = nullptr;
    NumberFormat& numberFormat = db::programSeparators();

private:
    App();
    std::unique_ptr<db::Connection> radeze_;
    std::unique_ptr<db::Connection> vlsuper_;
    std::optional<db::ConnectParams> branch_;
    bool embedded_ = false;
    std::vector<std::unique_ptr<QObject>> modulos_;
};

// What screens and data modules reach of the program: the user's connection to the branch database, the session
// of the logged user and its branch code.
inline db::Connection& conexao() { return App::instance().DtbRADEZE(); }
inline SessionState& sessao() { return App::instance().session(); }
QString filial();
