#pragma once

#include "core/session/SessionState.h"
#include "platform/db/Connection.h"
#include "platform/db/Numeros.h"

#include <QChar>
#include <QString>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDmAlunos;
class TFrmMain;

// The run-time number format of the program: the separators it formats and reads numbers with.
using NumberFormat = db::NumberSeparators;

// What the windows that show the session hear of it.
class AvisosSessao : public QObject {
    Q_OBJECT

signals:
    // The branch's parameter row was read into the session again.
    void parametrosRecarregados();
};

// The program-wide instances: the two connections, the session, the main window. It knows none of the forms:
// the program's entry builds them, the login fills the session and gives the way to read its parameters again.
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

    // The supervisor's password of a branch database built now, asked of the person installing (whether the
    // server's SUPERVISOR login exists already), in its scrambled form; without an answer nothing is built.
    using PerguntaSenhaSupervisor = std::function<std::optional<QString>(bool loginExiste)>;

    // Brings the branch database up to this program's scripts when it is behind: on the administrator login
    // stored on this machine, or else, once a user is logged in (userConnected), after asking for the
    // administrator's password. Throws server::ServerError or db::DbError; false when the user declined.
    bool atualizaEstrutura(bool userConnected, const PerguntaSenhaSupervisor& senhaSupervisor);

    // Ends the run: empties the session and closes and removes the program-wide connections while the
    // toolkit's connection registry still exists. Every way out of the program passes here, after its windows.
    void encerra();

    // The data modules of the areas live from the login to the end of the run. Each area registers a factory
    // when the program loads (it sets its own member below); criaModulos runs them once the user is logged in.
    using FabricaModulo = std::function<QObject*(App&)>;
    static bool registraModulo(FabricaModulo fabrica);
    void criaModulos();
    void liberaModulos();

    // The logged user and the branch, filled by the login.
    SessionState& session() { return sessao_; }
    // Reads the branch's parameter row into the session again, after a screen changed it, and tells the windows;
    // false when the row is missing or no login lives to read it.
    bool recarregaParametros();
    // The login gives the reading of the parameter row, for as long as it lives.
    void defineLeituraParametros(QObject* login, std::function<bool()> leitura);
    AvisosSessao& avisos() { return avisos_; }

    TDmAlunos* DmAlunos = nullptr;
    // The main window while it lives; the program's entry makes and frees it. Qualified: the programs' own main
    // windows live in namespaces of the same name.
    ::TFrmMain* FrmMain = nullptr;
    NumberFormat& numberFormat = db::programSeparators();

private:
    App();
    std::unique_ptr<db::Connection> radeze_;
    std::unique_ptr<db::Connection> vlsuper_;
    std::optional<db::ConnectParams> branch_;
    bool embedded_ = false;
    std::vector<std::unique_ptr<QObject>> modulos_;
    SessionState sessao_;
    AvisosSessao avisos_;
    QPointer<QObject> leitor_;
    std::function<bool()> leitura_;
};

// What screens and data modules reach of the program: the user's connection to the branch database, the session
// of the logged user and its branch code.
inline db::Connection& conexao() { return App::instance().DtbRADEZE(); }
inline SessionState& sessao() { return App::instance().session(); }
QString filial();
