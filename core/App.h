#pragma once

#include "platform/db/Connection.h"

#include <QChar>
#include <optional>

class TFrmLogin;
class TFrmMain;
struct SessionState;

// The run-time number format of the program: the separators it formats and reads numbers with.
struct NumberFormat {
    QChar decimal = ',';
    QChar thousands = '.';
};

// The program-wide instances: the two connections, the session (the login form), the main window.
class App {
public:
    static App& instance();

    db::Connection& DtbRADEZE() { return radeze_; }
    db::Connection& DtbVLSUPER() { return vlsuper_; }

    // Where the branch database is: the "RadEzePrd" alias, or else the embedded default (started on demand).
    db::ConnectParams branchParams();
    void setBranchParams(const db::ConnectParams& p) { branch_ = p; }

    // Opens the administrator connection on the branch database with the administrator login of this
    // machine's protected settings; asks for the password when there is none. Throws db::DbError.
    void openAdmin();

    SessionState& session();
    TFrmLogin* FrmLogin = nullptr;
    TFrmMain* FrmMain = nullptr;
    NumberFormat numberFormat;

private:
    App();
    db::Connection radeze_;
    db::Connection vlsuper_;
    std::optional<db::ConnectParams> branch_;
};
