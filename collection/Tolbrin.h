#pragma once

#include "collection/ArquivoRemessa.h"

#include <QString>
#include <memory>

class TFrmLoginSatelite;
struct RegrasLogin;

namespace tolbrin {

class TFrmMain;

// The program's version, in the captions of the login and the main window.
inline const QString kVersao = QStringLiteral("2.4");

// What the program keeps of the branch's parameter row beside the session of the login.
struct ParametrosCobranca {
    QString Raz_Soc;
    ContaCobranca conta;
    QString PathArqCobRem;
    QString PathArqCobRet;
};

// The program-wide instances of Tolbrin: the login (its session), the branch's collection parameters and the
// main window.
class Tolbrin {
public:
    static Tolbrin& instance();

    TFrmLoginSatelite* FrmLogin = nullptr;
    TFrmMain* FrmMain = nullptr;
    ParametrosCobranca parametros;

    // Frees the main window and the login and closes the program's connections.
    void encerra();

private:
    Tolbrin() = default;
};

// The login's rules: Tolbrin's caption and messages, the right "FrmMain" of description "Tolbrin", a dialog that
// stays open without that right, three counted confirmations, and the parameter row read by
// CarregaParametrosCobranca, whose empty remittance folder leads to the first-run dialog.
RegrasLogin RegrasLoginTolbrin();

// Reads the parameter row into the session and the program's parameters; false when the row is missing or
// its remittance folder is empty (a first run).
bool CarregaParametrosCobranca(TFrmLoginSatelite& login);

// The program's start-up; its exit status.
int ExecutaTolbrin();

}  // namespace tolbrin
