#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/server/EmbeddedServer.h"
#include "platform/server/LocalCluster.h"
#include "platform/settings/AdminSecret.h"
#include "platform/settings/AliasStore.h"
#include "platform/settings/Settings.h"
#include "tests/support/ServerClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>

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
// builds the demo branch (with its documented login, which the machine's settings then hold for F12, and its
// transfer file in the user's documents) and says so; a start after new scripts updates it and says so; a start
// with nothing new says nothing. As root its administrator login lives with the server, readable by root only.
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
    const int port = testsupport::freePort();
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

    auto demoLogin = [] {
        std::unique_ptr<QSettings> s(settings::machineSettings());
        return s->value("Login/SupervisorUser").toString() + "/" + s->value("Login/SupervisorPassword").toString();
    };
    ASSERT_EQ(demoLogin(), "/");

    QList<Step> steps;
    const auto announce = [&](Step s) { steps << s; };
    const db::ConnectParams branch = EmbeddedServer::ensure(announce);
    EXPECT_EQ(steps, QList<Step>{Step::Building});
    // The demo keeps its documented login, and this machine now fills it with F12.
    EXPECT_EQ(demoLogin(), "SUPERVISOR/KEBO");
    db::ConnectParams supervisor = branch;
    supervisor.user = "SUPERVISOR";
    supervisor.password = CodificaSenha("KEBO");
    EXPECT_EQ(one(supervisor, "SELECT Nom_Usu FROM TbUsuarios WHERE Cod_Usu = 1"), "SUPERVISOR");
    const auto login = EmbeddedServer::adminLogin();
    ASSERT_TRUE(login);
    db::ConnectParams admin = branch;
    admin.user = login->user;
    admin.password = login->password;
    EXPECT_EQ(one(admin, "SELECT count(*) > 0 FROM TbDicas"), "true");
    // The transfer file of the demo's student from another branch waits in the user's documents, dated the day the
    // demo was built and naming its current and previous periods; every other byte is the shipped file's (code
    // page 1252, lines ended by CR LF).
    QFile shipped(root + "/enrolment/demo/TROU-LUCAS MARTINS.TXT");
    QFile written(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/TROU-LUCAS MARTINS.TXT");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << written.fileName().toStdString();
    const QByteArray original = shipped.readAll();
    const QByteArray sample = written.readAll();
    const QByteArray day = one(admin, "SELECT to_char(current_date, 'DD/MM/YYYY')").toLatin1();
    EXPECT_TRUE(sample.startsWith("NOR,CEN," + day + "\r\n")) << sample.left(20).toStdString();
    EXPECT_TRUE(sample.contains("HE,\"" + one(admin, "SELECT FnPeriodoDemo(-1)").toLatin1() + "\",\"1\",\"1\",\"3\""));
    EXPECT_EQ(sample.count("FF,\"" + one(admin, "SELECT FnPeriodoDemo(0)").toLatin1() + "\""), 3);
    EXPECT_TRUE(sample.contains("\"ROBERTO MARTINS\",\"S\xCDLVIA MARTINS\""));
    EXPECT_EQ(sample.size(), original.size());
    EXPECT_EQ(sample.count("\r\n"), original.count("\r\n"));
    EXPECT_EQ(sample.count('\n'), sample.count("\r\n"));
    // Beside it, the bank's return the demo made from its rows, named and dated for that day.
    QFile banco(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/CB"
                + one(admin, "SELECT to_char(current_date, 'DDMM')") + "01.RET");
    ASSERT_TRUE(banco.open(QIODevice::ReadOnly)) << banco.fileName().toStdString();
    const QByteArray retorno = banco.readAll();
    EXPECT_EQ(retorno.size(), 4 * 402);
    EXPECT_TRUE(retorno.contains(day.left(2) + day.mid(3, 2) + day.right(2) + "         000001\r\n"));
    if (server::LocalCluster::runningAsRoot()) {
        const QString secret = folder.filePath("private/admin.ini");
        const auto rights = QFile::permissions(secret);
        EXPECT_TRUE(rights.testFlag(QFileDevice::ReadOwner));
        EXPECT_EQ(int(rights & 0x00ff), 0);  // nothing for the group or others
        EXPECT_FALSE(settings::AdminSecret::read());
    }

    // A laboratory login left by an earlier build's restore, with the password that build gave every copy.
    {
        db::Connection c("embedded-laboratory");
        c.open(admin);
        c.execute("CREATE ROLE \"LABORATORIO\" LOGIN PASSWORD 'w5Tq!8Hd' IN ROLE \"Usuarios\"");
    }
    QFile migration(root + "/core/849_embedded_probe.sql");
    ASSERT_TRUE(migration.open(QIODevice::WriteOnly));
    migration.write("ALTER TABLE dbo.TbDicas ADD COLUMN Num_Prova integer;");
    migration.close();
    steps.clear();
    EmbeddedServer::ensure(announce);
    EXPECT_EQ(steps, QList<Step>{Step::Updating});
    EXPECT_EQ(one(admin, "SELECT count(*) FROM information_schema.columns WHERE column_name = 'num_prova'"), "1");
    EXPECT_EQ(one(admin, "SELECT rolcanlogin::text || '/' || (rolpassword IS NULL)::text FROM pg_authid "
                         "WHERE rolname = 'LABORATORIO'"),
              "false/true");

    steps.clear();
    EmbeddedServer::ensure(announce);
    EXPECT_TRUE(steps.isEmpty());
}

// An alias reaches the embedded server when it names this machine's loopback, the server's port and the branch
// database, and the server's folder exists: any other address, port or database is another server.
TEST(EmbeddedServer, AnAliasServesItOnlyOnThisMachinesLoopbackPortAndDatabase)
{
    QTemporaryDir folder;
    {
        std::unique_ptr<QSettings> s(settings::machineSettings());
        s->setValue("Embedded/folder", folder.path());
        s->setValue("Embedded/port", 54331);
    }
    const QString db = settings::kBranchDatabase;
    EXPECT_FALSE(EmbeddedServer::serves({"127.0.0.1", 54331, db, {}, {}}));  // no cluster folder yet
    ASSERT_TRUE(QDir().mkpath(EmbeddedServer::clusterDir()));
    const struct {
        db::ConnectParams alias;
        bool serves;
    } cases[] = {
        {{"127.0.0.1", 54331, db, {}, {}}, true},
        {{"LOCALHOST", 54331, db, {}, {}}, true},
        {{" 127.1.2.3 ", 54331, db, {}, {}}, true},
        {{"::1", 54331, db, {}, {}}, true},
        {{"::ffff:127.0.0.1", 54331, db, {}, {}}, true},
        {{"::ffff:192.168.0.10", 54331, db, {}, {}}, false},
        {{"127.0.0.1", 5432, db, {}, {}}, false},
        {{"127.0.0.1", 54331, "OUTRA", {}, {}}, false},
        {{"192.168.0.10", 54331, db, {}, {}}, false},
        {{"127.example.com", 54331, db, {}, {}}, false},
        {{"", 54331, db, {}, {}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmbeddedServer::serves(c.alias), c.serves) << c.alias.host.toStdString() << ":" << c.alias.port;
    std::unique_ptr<QSettings> s(settings::machineSettings());
    s->remove("Embedded");
}

namespace {

// The embedded default of one account: its folder, found by the settings as the account's own would be.
void useFolder(const QTemporaryDir& folder)
{
    const auto reachable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                           | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile::setPermissions(folder.path(), reachable);  // the postgres account runs the server when we are root
    std::unique_ptr<QSettings> s(settings::machineSettings());
    s->setValue("Embedded/folder", folder.path());
}

void setFirstPort(int port)
{
    std::unique_ptr<QSettings> s(settings::machineSettings());
    s->setValue("Embedded/port", port);
}

bool serverRuns(const QTemporaryDir& folder)
{
    return server::LocalCluster({folder.filePath("cluster"), 0, "sa", true}).running();
}

}  // namespace

// Two accounts of one machine (two folders): the second finds the first one's server on its port, takes the next
// free one, which the alias that reached it follows, and keeps it across restarts; each logs in to its own demo;
// "radeze-server stop" of one account leaves the other's server running.
TEST(EmbeddedServer, FirstStartsOfTwoAccountsTakeAPortEachAndKeepIt)
{
    QTemporaryDir first, second;
    const int firstPort = testsupport::freePort();
    setFirstPort(firstPort);
    struct Stop {
        const QTemporaryDir& a;
        const QTemporaryDir& b;
        ~Stop()
        {
            for (const QTemporaryDir* d : {&a, &b})
                server::LocalCluster({d->filePath("cluster"), 0, "sa", true}).stop();
            std::unique_ptr<QSettings> s(settings::machineSettings());
            s->remove("Embedded");
        }
    } stop{first, second};

    useFolder(first);
    EXPECT_EQ(EmbeddedServer::ensure().port, firstPort);
    // The second account's server is a copy of the first one's as built (its administrator login with it, as
    // root): it has never run beside it.
    server::LocalCluster({first.filePath("cluster"), 0, "sa", true}).stop();
    ASSERT_EQ(QProcess::execute("cp", {"-a", first.path() + "/.", second.path()}), 0);
    EXPECT_EQ(EmbeddedServer::ensure().port, firstPort);

    useFolder(second);
    settings::AliasStore().write({settings::kBranchAlias, "127.0.0.1", firstPort, settings::kBranchDatabase});
    QList<Step> steps;
    const int secondPort = EmbeddedServer::ensure([&](Step s) { steps << s; }).port;
    EXPECT_NE(secondPort, firstPort);
    EXPECT_EQ(steps, QList<Step>{Step::Starting});
    EXPECT_EQ(EmbeddedServer::port(), secondPort);
    EXPECT_EQ(settings::AliasStore().read(settings::kBranchAlias)->port, secondPort);
    EXPECT_TRUE(EmbeddedServer::serves({"127.0.0.1", secondPort, settings::kBranchDatabase, {}, {}}));

    const auto login = EmbeddedServer::adminLogin();
    ASSERT_TRUE(login);
    for (const auto& [port, folder] : {std::pair{firstPort, &first}, {secondPort, &second}}) {
        const db::ConnectParams supervisor{"127.0.0.1", port, settings::kBranchDatabase, "SUPERVISOR", CodificaSenha("KEBO")};
        EXPECT_EQ(one(supervisor, "SELECT Nom_Usu FROM TbUsuarios WHERE Cod_Usu = 1"), "SUPERVISOR") << port;
        const db::ConnectParams admin{"127.0.0.1", port, settings::kBranchDatabase, login->user, login->password};
        EXPECT_EQ(one(admin, "SHOW data_directory"), folder->filePath("cluster/data")) << port;
    }

    useFolder(first);
    QProcess stopFirst;
    stopFirst.start(QCoreApplication::applicationDirPath() + "/radeze-server", {"stop"});
    ASSERT_TRUE(stopFirst.waitForFinished(60000));
    EXPECT_EQ(stopFirst.exitCode(), 0) << stopFirst.readAllStandardError().toStdString();
    EXPECT_FALSE(serverRuns(first));
    EXPECT_TRUE(serverRuns(second));

    // With the first port free again, the second account's server restarts on its own.
    useFolder(second);
    server::LocalCluster({second.filePath("cluster"), 0, "sa", true}).stop();
    EXPECT_EQ(EmbeddedServer::ensure().port, secondPort);
    useFolder(first);
    EXPECT_EQ(EmbeddedServer::ensure().port, firstPort);
}

// When every port an account's server may take is held, nothing is built and the message says, in the suite's
// language, which ports, what holds the first one and what to do.
TEST(EmbeddedServer, WhenNoPortCanBeTakenTheMessageNamesWhatHoldsIt)
{
    QTemporaryDir folder;
    useFolder(folder);
    const testsupport::HeldPorts held(EmbeddedServer::kPortsTried);
    ASSERT_GT(held.first(), 0);
    setFirstPort(held.first());
    QList<Step> steps;
    try {
        EmbeddedServer::ensure([&](Step s) { steps << s; });
        FAIL() << "the server started on a port held by another program";
    } catch (const server::ServerError& e) {
        const passwd* account = ::getpwuid(::geteuid());
        ASSERT_TRUE(account);
        EXPECT_EQ(e.message(),
                  QStringLiteral("O servidor de banco de dados desta conta não pôde iniciar: as portas %1 a %2 deste "
                                 "computador estão ocupadas (quem ocupa a porta %1 é o programa platform_tests da conta %3).\n\n"
                                 "Peça às contas que não usam mais os programas para encerrar o seu servidor "
                                 "(radeze-server stop), ou cadastre no Paxtor o endereço do servidor que esta conta "
                                 "deve usar.")
                      .arg(held.first())
                      .arg(held.first() + EmbeddedServer::kPortsTried - 1)
                      .arg(QString::fromLocal8Bit(account->pw_name)));
    }
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(EmbeddedServer::clusterDir()));
    std::unique_ptr<QSettings> s(settings::machineSettings());
    s->remove("Embedded");
}
