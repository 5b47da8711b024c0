#pragma once

#include "platform/db/Connection.h"

namespace server {

// The embedded default of a workstation with no alias configured: a private cluster in the user's data
// folder (as root, a system folder owned by the postgres account), created with a generated administrator
// password kept in the owner-only administrator settings, and the branch database with the demo branch.
class EmbeddedServer {
public:
    // Starts (and on first use creates) the cluster and the branch database; returns where to connect.
    // Sets *created when this call created the database.
    static db::ConnectParams ensure(bool* created = nullptr);
    static QString clusterDir();
    static int port();
};

}  // namespace server
