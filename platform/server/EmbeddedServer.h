#pragma once

#include "platform/db/Connection.h"

#include "platform/settings/AdminSecret.h"

#include <functional>
#include <optional>

namespace server {

// The embedded default of a workstation with no alias configured: a private cluster in the user's data
// folder (as root, a system folder owned by the postgres account), created with a generated administrator
// password kept owner-only, and the branch database with the demo branch, whose documented login the machine's
// settings then hold for F12 in the login window, and whose sample files (the transfer file of a student from
// another branch) the user's documents folder then holds on the demo's calendar.
// Each account of the machine has its own: one finds its port held by another's server (or any program) takes the
// next free port and keeps it, remembered in its folder.
class EmbeddedServer {
public:
    // A slow step ensure() is about to take: building the database (first start), starting the server, or
    // updating the database to the program's scripts.
    enum class Step { Building, Starting, Updating };
    // How many ports from the first one an account's server may take.
    static constexpr int kPortsTried = 20;

    // Starts (and on first use creates) the cluster and the branch database, and brings the database up to
    // the program's scripts; returns where to connect. `announce` hears of each slow step before it runs (the
    // first start's building covers its starting). A server of this account that runs is used as it is.
    static db::ConnectParams ensure(const std::function<void(Step)>& announce = {});
    // The server's folder (machine setting "Embedded/folder"): by default the user's data folder, or as root
    // /var/lib/radeze. The cluster lives in its "cluster" folder.
    static QString folder();
    static QString clusterDir();
    // The administrator login of the cluster. As root it lives with the server's folder, readable by root
    // only, so that root under any HOME can start the server; otherwise in the user's own settings.
    static std::optional<settings::AdminLogin> adminLogin();
    // The file that keeps it (and the installation's other secrets).
    static QString secretFile();
    // The port this account's server listens on: the one remembered in its folder, or else the first one.
    static int port();
    // The first port tried (machine setting "Embedded/port", by default 54329).
    static int firstPort();
    // Whether an address names this machine's loopback interface, on which the server listens.
    static bool loopback(const QString& host);
    // Whether connection parameters reach this machine's embedded server (an alias that Paxtor pointed at it on a
    // demo installation): the programs then start and update it as they do without an alias.
    static bool serves(const db::ConnectParams& p);
};

}  // namespace server
