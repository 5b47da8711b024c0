#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

// Runs a client program of the database server (pg_dump, pg_restore, psql...) against the server of `p` with
// p's login, waiting for it to end; returns its exit code (-1 when it crashed). The password reaches the
// program through its own environment only, never through its arguments; the files it creates are private
// (umask 077). Both output channels go to `arquivoSaida` when one is given, otherwise to *saida. Throws
// db::DbError when the program cannot be started, or when it runs past LimiteFerramentaSegundos() (it is
// killed then).
int ExecutaFerramenta(const QString& programa, const QStringList& argumentos, const db::ConnectParams& p,
                      QString* saida, const QString& arquivoSaida = {});

// What the user reads when a client program ended in error, in Portuguese and naming what to check: no server
// answering at the address of p, no room left on the disk it wrote to (the disk of `pasta`, or the server's when
// it wrote into a database), no permission on `pasta`, the administrator's login refused; any other failure names
// the file `log` where the program's output was kept.
enum class GravaEm { Pasta, Servidor };
QString MotivoFalhaFerramenta(const QString& programa, const QString& saida, const db::ConnectParams& p,
                              const QString& pasta, GravaEm destino, const QString& log);

// How long a client program may run: the setting "Tools/TimeLimitSeconds", one hour when it is not set.
int LimiteFerramentaSegundos();

// The connection switches of the client programs for p's server and login (never asking for a password).
QStringList ArgumentosConexao(const db::ConnectParams& p);

// Where a client program of the server is: beside the server's own programs, or else on the PATH.
QString CaminhoFerramenta(const QString& programa);

// The tools' data module: the administrator's login on the server of the branch database, and the
// connection DbMasterTmp to the server's maintenance database, where databases and logins are managed.
class TDmFerram {
public:
    // Opens DbMasterTmp with the administrator login of this machine. Throws db::DbError.
    TDmFerram();
    ~TDmFerram();
    TDmFerram(const TDmFerram&) = delete;
    TDmFerram& operator=(const TDmFerram&) = delete;

    db::Connection& DbMasterTmp() { return master_; }
    // The administrator's login on the branch database.
    const db::ConnectParams& admin() const { return admin_; }

private:
    db::ConnectParams admin_;
    db::Connection master_;
};
