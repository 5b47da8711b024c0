#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/server/EmbeddedServer.h"
#include "platform/server/LocalCluster.h"
#include "platform/settings/AdminSecret.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using server::EmbeddedServer;
using Step = EmbeddedServer::Step;

namespace {

QString one(const db::ConnectParams& p, const QString& sql)
{
    db::Connection c("embedded-check");
    c.open(p);
    db::Query q(c, sql);
    q.exec();
    return q.first() ? q.value(0).asString() : QString();
}

}  // namespace

// The embedded server of a workstation without an alias, in a folder and on a port of its own: the first start
// builds the demo branch and says so; a start after new scripts updates it and says so; a start with nothing
// new says nothing. As root its administrator login lives with the server, readable by root only.
TEST(EmbeddedServer, FirstStartBuildsTheDemoAndLaterStartsFollowTheScripts)
{
    QTemporaryDir folder;
    QTemporaryDir scripts;
    const auto reachable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                           | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile::setPermissions(folder.path(), reachable);  // the postgres account runs the server when we are root
    const QString root = scripts.filePath("database");
    ASSERT_EQ(QProcess::execute("cp", {"-rL", server::DatabaseBuilder::defaultScriptsRoot(), root}), 0);
    qputenv("RADEZE_DATABASE_DIR", root.toLocal8Bit());
    const int port = 40000 + int(QCoreApplication::applicationPid() % 15000);
    {
        std::unique_ptr<QSettings> s(settings::machineSettings());
        s->setValue("Embedded/folder", folder.path());
        s->setValue("Embedded/port", port);
    }
    struct Stop {
        ~Stop()
        {
            try {
                server::LocalCluster({EmbeddedServer::clusterDir(), EmbeddedServer::port(), "sa", true}).stop();
            } catch (const std::exception&) {
            }
            qunsetenv("RADEZE_DATABASE_DIR");
        }
    } stop;

    QList<Step> steps;
    const auto announce = [&](Step s) { steps << s; };
    const db::ConnectParams branch = EmbeddedServer::ensure(announce);
    EXPECT_EQ(steps, QList<Step>{Step::Building});
    const auto login = EmbeddedServer::adminLogin();
    ASSERT_TRUE(login);
    db::ConnectParams admin = branch;
    admin.user = login->user;
    admin.password = login->password;
    EXPECT_EQ(one(admin, "SELECT count(*) > 0 FROM TbDicas"), "true");
    if (server::LocalCluster::runningAsRoot()) {
        const QString secret = folder.filePath("private/admin.ini");
        const auto rights = QFile::permissions(secret);
        EXPECT_TRUE(rights.testFlag(QFileDevice::ReadOwner));
        EXPECT_EQ(int(rights & 0x00ff), 0);  // nothing for the group or others
        EXPECT_FALSE(settings::AdminSecret::read());
    }

    QFile migration(root + "/core/849_embedded_probe.sql");
    ASSERT_TRUE(migration.open(QIODevice::WriteOnly));
    migration.write("ALTER TABLE dbo.TbDicas ADD COLUMN Num_Prova integer;");
    migration.close();
    steps.clear();
    EmbeddedServer::ensure(announce);
    EXPECT_EQ(steps, QList<Step>{Step::Updating});
    EXPECT_EQ(one(admin, "SELECT count(*) FROM information_schema.columns WHERE column_name = 'num_prova'"), "1");

    steps.clear();
    EmbeddedServer::ensure(announce);
    EXPECT_TRUE(steps.isEmpty());
}
