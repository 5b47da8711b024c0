/*
 * Runs PostgreSQL's own command-line programs to create, configure, start and stop one cluster
 * under the configured data folder. They are launched through run(), which as root switches to the
 * postgres account, since PostgreSQL refuses to run as root. init() must come before setPort() and
 * start(), because both edit the postgresql.conf it leaves. Whether the cluster exists or runs is
 * not remembered in the object but looked up on disk or asked of pg_ctl at each call.
 */
#include "platform/server/LocalCluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <unistd.h>

namespace server {

namespace {

// Why the last start failed, as the server wrote it: the fatal lines of its last attempt and their hints.
QString motivoNoRegistro(const QString& log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList linhas = QString::fromLocal8Bit(f.readAll()).split('\n');
    // Walks back to the last start banner and stops one past it: with the banner at index 7 of 10
    // lines, inicio ends at 8 and the scan below begins at 7. Without a banner it reaches 0, and
    // the whole log is scanned.
    qsizetype inicio = linhas.size();
    while (inicio > 0 && !linhas.at(inicio - 1).contains("starting PostgreSQL"))
        --inicio;
    QStringList motivo;
    for (qsizetype i = std::max<qsizetype>(inicio - 1, 0); i < linhas.size(); ++i)
        for (const char* nivel : {"FATAL:", "PANIC:", "DETAIL:", "HINT:"})
            if (const qsizetype at = linhas.at(i).indexOf(nivel); at >= 0) {
                motivo << linhas.at(i).mid(at);
                break;
            }
    return motivo.join('\n');
}

// A failed login is answered only after this pause, so that passwords cannot be tried quickly; a right one
// is not delayed.
const char* const kAuthDelay = "shared_preload_libraries = 'auth_delay'\nauth_delay.milliseconds = 500\n";

}  // namespace

LocalCluster::LocalCluster(ClusterConfig config) : config_(std::move(config)) {}

bool LocalCluster::runningAsRoot() { return ::geteuid() == 0; }

QString LocalCluster::binDir()
{
    QDir base("/usr/lib/postgresql");
    QStringList versions = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Compared as numbers, highest first, because as text "9" would sort above "16". A name that
    // is not a whole number, such as "9.6", counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions)
        if (QFile::exists(base.filePath(v + "/bin/initdb")))
            return base.filePath(v + "/bin");
    throw ServerError("Os programas do servidor PostgreSQL não foram encontrados em /usr/lib/postgresql.");
}

int LocalCluster::run(const QString& program, const QStringList& args, QString* output) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The child keeps this directory under runuser, so it must be one the postgres account can
    // enter, which the caller's own may not be.
    p.setWorkingDirectory(config_.dataDir);
    const QString exe = binDir() + "/" + program;
    if (runningAsRoot())
        p.start("runuser", QStringList{"-u", "postgres", "--", exe} + args);
    else
        p.start(exe, args);
    if (!p.waitForStarted(10000))
        throw ServerError("Não foi possível executar " + program + ".");
    p.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    // A crashed program gives -1, so callers that test for 0 treat it as a failure.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool LocalCluster::initialised() const { return QFile::exists(pgData() + "/PG_VERSION"); }

void LocalCluster::init(const QString& adminPassword)
{
    QDir().mkpath(config_.dataDir);
    QFile::setPermissions(config_.dataDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (runningAsRoot() && QProcess::execute("chown", {"postgres:postgres", config_.dataDir}) != 0)
        throw ServerError("Não foi possível passar a pasta " + config_.dataDir + " para a conta postgres.");

    // The password reaches initdb through a file only the server account can read.
    const QString pwFile = config_.dataDir + "/.pw";
    {
        // The inner scope closes the file, and so flushes the password to it, before initdb reads
        // it.
        QFile f(pwFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ServerError("Não foi possível gravar " + pwFile + ".");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(adminPassword.toUtf8() + "\n");
    }
    if (runningAsRoot())
        QProcess::execute("chown", {"postgres:postgres", pwFile});
    QString out;
    const int rc = run("initdb", {"-D", pgData(), "-U", config_.adminUser, "--pwfile=" + pwFile,
                                  "--auth-local=scram-sha-256", "--auth-host=scram-sha-256", "-E", "UTF8",
                                  "--locale=C.UTF-8"},
                       &out);
    // Removed before the result is checked, so a failed initdb does not leave the password behind.
    QFile::remove(pwFile);
    if (rc != 0)
        throw ServerError("O servidor de banco de dados não pôde ser criado:\n" + out);

    // Appended last because PostgreSQL takes the last value given for a setting. The port stands
    // alone on its line, as the pattern in setPort() needs.
    QString extra = QStringLiteral("\nlisten_addresses = '127.0.0.1'\nport = %1\nunix_socket_directories = '%2'\n")
                        .arg(config_.port)
                        .arg(config_.dataDir);
    // Without these, commits are faster, but a crash of the machine can corrupt the cluster.
    if (!config_.durable)
        extra += "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n";
    writeConf(readConf() + extra);
}

// The file is rewritten in place: as root it stays the postgres account's.
QString LocalCluster::readConf() const
{
    QFile conf(pgData() + "/postgresql.conf");
    if (!conf.open(QIODevice::ReadOnly))
        throw ServerError("Não foi possível ler a configuração do servidor de banco de dados " + conf.fileName() + ".");
    return QString::fromUtf8(conf.readAll());
}

void LocalCluster::writeConf(const QString& text) const
{
    QFile conf(pgData() + "/postgresql.conf");
    const QByteArray bytes = text.toUtf8();
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate) || conf.write(bytes) != bytes.size())
        throw ServerError("Não foi possível configurar o servidor de banco de dados " + conf.fileName() + ".");
}

void LocalCluster::setPort(int port)
{
    // Matches the whole line init() appended; initdb's commented "#port = 5432" does not start
    // with "port" and stays. A running server keeps its old port until it is restarted.
    static const QRegularExpression portLine(QStringLiteral("^port = \\d+$"), QRegularExpression::MultilineOption);
    writeConf(readConf().replace(portLine, QStringLiteral("port = %1").arg(port)));
    config_.port = port;
}

bool LocalCluster::running() const
{
    if (!initialised())
        return false;
    // pg_ctl status exits with 0 only when a server runs on this data directory.
    return run("pg_ctl", {"status", "-D", pgData()}) == 0;
}

void LocalCluster::start()
{
    if (running())
        return;
    // Checked at each start, so a cluster whose configuration lacks the delay gains it once; the
    // leading newline keeps a commented-out line from counting as set.
    if (const QString conf = readConf(); !conf.contains("\nauth_delay.milliseconds"))
        writeConf(conf + kAuthDelay);
    const QString log = config_.dataDir + "/server.log";
    if (run("pg_ctl", {"start", "-w", "-t", "60", "-D", pgData(), "-l", log}) != 0)
        throw ServerError("O servidor de banco de dados não iniciou. Veja o registro " + log + ":\n" + motivoNoRegistro(log));
}

void LocalCluster::stop()
{
    // Fast mode disconnects open sessions and rolls back their transactions instead of waiting for
    // clients to leave.
    if (running())
        run("pg_ctl", {"stop", "-m", "fast", "-w", "-D", pgData()});
}

}  // namespace server
