#include "platform/server/EmbeddedServer.h"

#include "platform/db/Query.h"
#include "platform/server/CalendarShift.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/server/LocalCluster.h"
#include "platform/server/LoopbackPort.h"
#include "platform/settings/AdminSecret.h"
#include "platform/settings/AliasStore.h"
#include "platform/settings/Settings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>

namespace server {

namespace {

QString rootSecretPath()
{
    const QString dir = EmbeddedServer::folder() + "/private";
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir + "/admin.ini";
}

void writeSample(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qWarning().noquote() << "The demo's sample" << file.fileName() << "was not written:" << file.errorString();
}

// The demo's sample files (every file of an area's demo folder but its scripts, such as the transfer file a
// student brings from another branch) go to the user's documents folder on the calendar of the demo just built,
// for the program's dialogs to open, and so do the files its scripts made from its own rows (dbo.TbArquivoDemo,
// such as the bank's answer to its sent batch). A sample that cannot be written takes nothing from the demo itself.
void writeDemoSamples(const db::ConnectParams& branchAdmin)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    db::Connection demo("embedded-samples");
    demo.open(branchAdmin);
    for (const QString& area : DatabaseBuilder::areas()) {
        const QDir folder(DatabaseBuilder::defaultScriptsRoot() + "/" + area + "/demo");
        for (const QFileInfo& sample : folder.entryInfoList(QDir::Files, QDir::Name)) {
            if (sample.suffix() == "sql")
                continue;
            QFile shipped(sample.filePath());
            if (!shipped.open(QIODevice::ReadOnly)) {
                qWarning().noquote() << "The demo's sample" << shipped.fileName() << "was not read:" << shipped.errorString();
                continue;
            }
            const QByteArray bytes = shipped.readAll();
            writeSample(documents, sample.fileName(), CalendarShift::toDemo(demo, bytes).apply(bytes));
        }
    }
    db::Query made(demo, "SELECT Nom_Arq, encode(Conteudo, 'base64') FROM dbo.TbArquivoDemo ORDER BY Nom_Arq");
    for (made.exec(); made.next();)
        writeSample(documents, made.value(0).asString(), QByteArray::fromBase64(made.value(1).asString().toLatin1()));
}

// Where the account keeps the port its server took.
QString portFile() { return EmbeddedServer::folder() + "/embedded.ini"; }

void rememberPort(int port)
{
    QDir().mkpath(EmbeddedServer::folder());
    QSettings remembered(portFile(), QSettings::IniFormat);
    remembered.setValue("port", port);
    remembered.sync();
    if (remembered.status() != QSettings::NoError)
        throw ServerError("Não foi possível gravar a porta do servidor de banco de dados em " + portFile() + ".");
}

// The first port from the first one up on which no program of this machine listens.
int freePort()
{
    const int first = EmbeddedServer::firstPort();
    for (int port = first; port < first + EmbeddedServer::kPortsTried; ++port)
        if (loopbackPortFree(port))
            return port;
    throw ServerError(QStringLiteral("O servidor de banco de dados desta conta não pôde iniciar: as portas %1 a %2 "
                                     "deste computador estão ocupadas (quem ocupa a porta %1 é %3).\n\n"
                                     "Peça às contas que não usam mais os programas para encerrar o seu servidor "
                                     "(radeze-server stop), ou cadastre no Paxtor o endereço do servidor que esta "
                                     "conta deve usar.")
                          .arg(first)
                          .arg(first + EmbeddedServer::kPortsTried - 1)
                          .arg(loopbackPortHolder(first)));
}

// The account's server moves to a free port, and the alias that reached it on the old one follows.
void moveToFreePort(LocalCluster& cluster)
{
    const int old = cluster.config().port;
    const int port = freePort();
    cluster.setPort(port);
    rememberPort(port);
    settings::AliasStore aliases;
    auto alias = aliases.read(settings::kBranchAlias);
    if (alias && EmbeddedServer::loopback(alias->host) && alias->port == old
        && alias->database == settings::kBranchDatabase) {
        alias->port = port;
        aliases.write(*alias);
    }
}

// Another account's server may take the port between the look and the start: the start then takes the next one.
void startOnAFreePort(LocalCluster& cluster)
{
    if (!loopbackPortFree(cluster.config().port))
        moveToFreePort(cluster);
    try {
        cluster.start();
    } catch (const ServerError&) {
        if (loopbackPortFree(cluster.config().port))
            throw;
        moveToFreePort(cluster);
        cluster.start();
    }
}

}  // namespace

QString EmbeddedServer::secretFile()
{
    return LocalCluster::runningAsRoot() ? rootSecretPath() : settings::AdminSecret::path();
}

std::optional<settings::AdminLogin> EmbeddedServer::adminLogin()
{
    if (!LocalCluster::runningAsRoot())
        return settings::AdminSecret::read();
    if (const auto login = settings::AdminSecret::read(rootSecretPath()))
        return login;
    // A cluster created before the login moved beside it: take it from this HOME's settings once.
    const auto old = settings::AdminSecret::read();
    if (old)
        settings::AdminSecret::write(*old, rootSecretPath());
    return old;
}

QString EmbeddedServer::folder()
{
    std::unique_ptr<QSettings> s(settings::machineSettings());
    const QString standard = LocalCluster::runningAsRoot() ? QStringLiteral("/var/lib/radeze") : settings::dataDir();
    return s->value("Embedded/folder", standard).toString();
}

QString EmbeddedServer::clusterDir() { return folder() + "/cluster"; }

int EmbeddedServer::firstPort()
{
    std::unique_ptr<QSettings> s(settings::machineSettings());
    return s->value("Embedded/port", 54329).toInt();
}

int EmbeddedServer::port() { return QSettings(portFile(), QSettings::IniFormat).value("port", firstPort()).toInt(); }

bool EmbeddedServer::loopback(const QString& host)
{
    const QString name = host.trimmed();
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray text = name.toLatin1();
    in_addr v4{};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    // An IPv4 address written in IPv6 form ("::ffff:127.0.0.1") is that IPv4 address.
    return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

bool EmbeddedServer::serves(const db::ConnectParams& p)
{
    return loopback(p.host) && p.port == port() && p.database == settings::kBranchDatabase
           && QFileInfo::exists(clusterDir());
}

db::ConnectParams EmbeddedServer::ensure(const std::function<void(Step)>& announce)
{
    std::optional<Step> told;  // the first start builds the cluster, starts it and builds the database: one announcement
    auto tell = [&](Step step) {
        if (told == Step::Building || told == step)
            return;
        told = step;
        if (announce)
            announce(step);
    };
    LocalCluster cluster({clusterDir(), port(), "sa", true});
    if (!cluster.initialised()) {
        const int free = freePort();
        tell(Step::Building);
        rememberPort(free);
        cluster = LocalCluster({clusterDir(), free, "sa", true});
        const settings::AdminLogin login{"sa", settings::AdminSecret::generatedPassword()};
        cluster.init(login.password);
        settings::AdminSecret::write(login, secretFile());
    }
    if (!cluster.running()) {
        tell(Step::Starting);
        startOnAFreePort(cluster);
    }

    const auto login = adminLogin();
    if (!login)
        throw ServerError("A senha de administrador do servidor embutido não foi encontrada.");
    db::ConnectParams admin{"127.0.0.1", port(), "postgres", login->user, login->password};
    const DatabaseBuilder builder;
    if (!databaseExists(admin, settings::kBranchDatabase)) {
        tell(Step::Building);
        builder.create(admin, settings::kBranchDatabase, true);
        settings::writeDemoSettings();
        admin.database = settings::kBranchDatabase;
        writeDemoSamples(admin);
    } else {
        admin.database = settings::kBranchDatabase;
        db::Connection c("embedded-update");
        c.open(admin);
        if (!builder.upToDate(c, true)) {
            tell(Step::Updating);
            builder.update(c, true);
        }
    }
    return {"127.0.0.1", port(), settings::kBranchDatabase, {}, {}};
}

}  // namespace server
