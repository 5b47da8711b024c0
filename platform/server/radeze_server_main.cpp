// Command-line front of the server layer, used by the scripts: a throw-away cluster for the test run and the
// template database the tests clone.
//   radeze-server init  --dir D --port P [--throwaway]     (administrator password from RADEZE_ADMIN_PASSWORD)
//   radeze-server start --dir D --port P
//   radeze-server stop  --dir D --port P
//   radeze-server build --dir D --port P --database NAME [--demo]
#include "platform/server/DatabaseBuilder.h"
#include "platform/server/LocalCluster.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addPositionalArgument("command", "init, start, stop or build");
    p.addOption({"dir", "cluster folder", "dir"});
    p.addOption({"port", "port", "port"});
    p.addOption({"database", "database to build", "name"});
    p.addOption({"throwaway", "no fsync (test clusters)"});
    p.addOption({"demo", "add the demo branch"});
    p.process(app);
    const QString command = p.positionalArguments().value(0);
    const QString password = qEnvironmentVariable("RADEZE_ADMIN_PASSWORD");
    const int port = p.value("port").toInt();
    try {
        server::LocalCluster cluster({p.value("dir"), port, "sa", !p.isSet("throwaway")});
        if (command == "init") {
            cluster.init(password);
        } else if (command == "start") {
            cluster.start();
        } else if (command == "stop") {
            cluster.stop();
        } else if (command == "build") {
            server::DatabaseBuilder().create({"127.0.0.1", port, "postgres", "sa", password}, p.value("database"),
                                             p.isSet("demo"));
        } else {
            p.showHelp(2);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "radeze-server %s: %s\n", qPrintable(command), e.what());
        return 1;
    }
    return 0;
}
