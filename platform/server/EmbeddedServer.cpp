#include "platform/server/EmbeddedServer.h"

#include "platform/server/DatabaseBuilder.h"
#include "platform/server/LocalCluster.h"
#include "platform/settings/AdminSecret.h"
#include "platform/settings/AliasStore.h"
#include "platform/settings/Settings.h"

#include <QRandomGenerator>
#include <memory>

namespace server {

namespace {

QString generatedPassword()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString p;
    for (int i = 0; i < 24; ++i)
        p += QChar(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return p;
}

}  // namespace

QString EmbeddedServer::clusterDir()
{
    return LocalCluster::runningAsRoot() ? QStringLiteral("/var/lib/radeze/cluster") : settings::dataDir() + "/cluster";
}

int EmbeddedServer::port()
{
    std::unique_ptr<QSettings> s(settings::machineSettings());
    return s->value("Embedded/port", 54329).toInt();
}

db::ConnectParams EmbeddedServer::ensure(bool* created)
{
    LocalCluster cluster({clusterDir(), port(), "sa", true});
    if (!cluster.initialised()) {
        const settings::AdminLogin login{"sa", generatedPassword()};
        cluster.init(login.password);
        settings::AdminSecret::write(login);
    }
    cluster.start();

    const auto login = settings::AdminSecret::read();
    if (!login)
        throw ServerError("The administrator password of the embedded server is missing: " + settings::AdminSecret::path());
    db::ConnectParams admin{"127.0.0.1", port(), "postgres", login->user, login->password};
    const bool missing = !databaseExists(admin, settings::kBranchDatabase);
    if (missing)
        DatabaseBuilder().create(admin, settings::kBranchDatabase, true);
    if (created)
        *created = missing;
    return {"127.0.0.1", port(), settings::kBranchDatabase, {}, {}};
}

}  // namespace server
