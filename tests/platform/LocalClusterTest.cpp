#include "platform/db/Query.h"
#include "platform/server/LocalCluster.h"
#include "tests/support/ServerClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A server that cannot start (its port taken by another program) is reported in the suite's language, with the
// log to look at and the reason the server wrote there.
TEST(LocalCluster, AStartThatFailsNamesTheLogAndTheServersReason)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    if (server::LocalCluster::runningAsRoot())
        QFile::setPermissions(pasta.path(), QFile::permissions(pasta.path()) | QFileDevice::ExeOther);
    const testsupport::HeldPorts ocupado(1);
    ASSERT_GT(ocupado.first(), 0);
    server::LocalCluster cluster({pasta.filePath("cluster"), ocupado.first(), "sa", false});
    cluster.init("senha-do-teste");
    try {
        cluster.start();
        cluster.stop();
        FAIL() << "the server started on a port already taken";
    } catch (const server::ServerError& e) {
        const QString texto = e.message();
        EXPECT_TRUE(texto.startsWith("O servidor de banco de dados não iniciou. Veja o registro "
                                     + pasta.filePath("cluster/server.log") + ":\n"))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains("FATAL:")) << texto.toStdString();
        EXPECT_FALSE(texto.contains("pg_ctl")) << texto.toStdString();
    }
}

// "stop" on a folder where no server runs says so and fails, whether the folder is named or is the embedded
// default of whoever runs it (here the folder its settings name), rather than ending quietly with success.
TEST(LocalCluster, StopWhereNoServerRunsSaysSoAndFails)
{
    QTemporaryDir config, pasta;
    ASSERT_TRUE(config.isValid() && pasta.isValid());
    QDir().mkpath(config.filePath("radeze"));
    QFile ini(config.filePath("radeze/suite.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Embedded]\nfolder=" + QFile::encodeName(pasta.path()) + "\n");
    ini.close();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("XDG_CONFIG_HOME", config.path());
    const struct {
        QStringList argumentos;
        QString pasta;
    } casos[] = {{{"stop", "--dir", pasta.filePath("outra")}, pasta.filePath("outra")},
                 {{"stop"}, pasta.filePath("cluster")}};
    for (const auto& caso : casos) {
        QProcess servidor;
        servidor.setProcessEnvironment(ambiente);
        servidor.start(QCoreApplication::applicationDirPath() + "/radeze-server", caso.argumentos);
        ASSERT_TRUE(servidor.waitForFinished(60000));
        EXPECT_EQ(servidor.exitCode(), 1) << caso.argumentos.join(' ').toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(servidor.readAllStandardError()).trimmed(),
                  "radeze-server stop: Nenhum servidor está em execução na pasta " + caso.pasta + ".");
    }
}

// A cluster pauses before refusing a login (auth_delay), one created without it from its next start on, and moves
// to another port it is given; the pause is set once however often it starts.
TEST(LocalCluster, StartsWithTheLoginPauseAndOnThePortItIsGiven)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    if (server::LocalCluster::runningAsRoot())
        QFile::setPermissions(pasta.path(), QFile::permissions(pasta.path()) | QFileDevice::ExeOther);
    server::LocalCluster cluster({pasta.filePath("cluster"), testsupport::freePort(), "sa", false});
    cluster.init("senha-do-teste");
    QFile conf(pasta.filePath("cluster/data/postgresql.conf"));
    auto configuracao = [&] {
        conf.open(QIODevice::ReadOnly);
        const QString texto = QString::fromUtf8(conf.readAll());
        conf.close();
        return texto;
    };
    ASSERT_FALSE(configuracao().contains("\nauth_delay"));  // as a cluster of an earlier release
    struct Para {
        server::LocalCluster& c;
        ~Para() { c.stop(); }
    } para{cluster};
    auto pausa = [&] {
        db::Connection c("cluster-pausa");
        c.open({"127.0.0.1", cluster.config().port, "postgres", "sa", "senha-do-teste"});
        db::Query q(c, "SHOW auth_delay.milliseconds");
        q.exec();
        return q.first() ? q.value(0).asString() : QString();
    };
    cluster.start();
    EXPECT_EQ(pausa(), "500ms");

    cluster.stop();
    const int outra = testsupport::freePort();
    cluster.setPort(outra);
    cluster.start();
    EXPECT_EQ(cluster.config().port, outra);
    EXPECT_EQ(pausa(), "500ms");
    EXPECT_EQ(configuracao().count("auth_delay.milliseconds"), 1);
}
