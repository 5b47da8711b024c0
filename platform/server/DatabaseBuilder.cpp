#include "platform/server/DatabaseBuilder.h"

#include "platform/db/Query.h"
#include "platform/db/VerificadorSenha.h"
#include "platform/server/LocalCluster.h"
#include "platform/settings/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSet>
#include <QUuid>

namespace server {

namespace {

// A short-lived administrator connection to the maintenance database "postgres".
class MaintenanceConnection {
public:
    explicit MaintenanceConnection(const db::ConnectParams& admin)
        : c_("maint-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        db::ConnectParams p = admin;
        p.database = "postgres";
        c_.open(p);
    }
    db::Connection& operator*() { return c_; }
    QString quoted(const QString& identifier)
    {
        return c_.handle().driver()->escapeIdentifier(identifier, QSqlDriver::TableName);
    }

private:
    db::Connection c_;
};

// The record of applied scripts and the fingerprint of the last update. Created before the first script, so
// they exist in an empty database too; their rights are set by core's functions/ scripts.
const char* const kRecordTables = R"(
CREATE SCHEMA IF NOT EXISTS dbo;
CREATE TABLE IF NOT EXISTS dbo.TbScriptsAplicados (
    Nom_Arq varchar(200) NOT NULL PRIMARY KEY,
    Dat_Apl timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);
CREATE TABLE IF NOT EXISTS dbo.TbImpressaoScripts (
    Cod_Imp varchar(64) NOT NULL
);)";

// Held on the session from the first read of the record to the last script.
constexpr qint64 kUpdateLock = 0x52445a5343524950;

// The scripts of a functions/ folder, the schema's and the demo's alike, run again on every update.
bool isRepeatable(const QString& relativePath) { return relativePath.section('/', -2, -2) == "functions"; }

QString readScript(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ServerError("Não foi possível ler " + path + ".");
    return QString::fromUtf8(f.readAll());
}

bool exists(db::Connection& c, const char* relation)
{
    db::Query q(c, "SELECT to_regclass(:r) IS NOT NULL");
    q.bind("r", QString::fromLatin1(relation)).exec();
    return q.first() && q.value(0).variant().toBool();
}

QString storedFingerprint(db::Connection& c)
{
    if (!exists(c, "dbo.tbimpressaoscripts"))
        return {};
    db::Query q(c, "SELECT Cod_Imp FROM dbo.TbImpressaoScripts");
    q.exec();
    return q.first() ? q.value(0).asString() : QString();
}

// The supervisor (user 1) that the first core scripts deliver, and the setting that hands his verifier to the
// statements below within their transaction.
const char* const kSupervisor = "SUPERVISOR";

void handSupervisorVerifier(db::Connection& c, const QString& verifier)
{
    db::Query(c, "SELECT set_config('radeze.verificador_supervisor', :v, true)").bind("v", verifier).exec();
}

// Before the scripts: the login exists with the installer's password, so the scripts never create it with
// theirs (they leave an existing login alone). The login is one for the whole server: one that exists already
// keeps its password, which the installer proved (supervisorVerifier), so the other databases' rows still match it.
const char* const kSupervisorLogin = R"(
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'SUPERVISOR') THEN
        EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', 'SUPERVISOR', current_setting('radeze.verificador_supervisor'));
    END IF;
END
$$;)";

// After the scripts: what the scripts give a login they create, and the user row's password, the login's own.
const char* const kSupervisorRow = R"(
DO $$
BEGIN
    IF NOT pg_has_role('SUPERVISOR', 'Usuarios', 'MEMBER') THEN
        GRANT "Usuarios" TO "SUPERVISOR";
    END IF;
    UPDATE dbo.TbUsuarios SET Dsc_Snh = (SELECT rolpassword FROM pg_authid WHERE rolname = 'SUPERVISOR')
     WHERE Cod_Usu = 1 AND Nom_Usu = 'SUPERVISOR';
END
$$;)";

// The verifier for a new supervisor login, or the existing login's when the password given opens it; a password
// that does not is refused, since a second one would lock the other databases' supervisor out.
QString supervisorVerifierFor(db::Connection& c, const QString& password)
{
    db::Query q(c, "SELECT rolpassword FROM pg_authid WHERE rolname = :n");
    q.bind("n", QString::fromLatin1(kSupervisor)).exec();
    if (!q.first() || q.value(0).isNull())
        return db::verificadorSenha(c, kSupervisor, password);
    db::ConnectParams p = c.params();
    p.user = kSupervisor;
    p.password = password;
    try {
        db::Connection check("supervisor-password-check");
        check.open(p);
    } catch (const db::DbError&) {
        throw ServerError("O login SUPERVISOR deste servidor já existe (criado por outro banco, como o de demonstração) e "
                          "tem outra senha: informe a senha desse login, qualquer que seja o seu tamanho. Nada foi criado.");
    }
    return q.value(0).asString();
}

// Whether the server's supervisor login exists with a password, which a build then proves and never sets.
bool supervisorLoginExists(db::Connection& c)
{
    db::Query q(c, "SELECT EXISTS (SELECT 1 FROM pg_authid WHERE rolname = :n AND rolpassword IS NOT NULL)");
    q.bind("n", QString::fromLatin1(kSupervisor)).exec();
    return q.first() && q.value(0).variant().toBool();
}

bool emptyDatabase(db::Connection& c)
{
    db::Query q(c, "SELECT NOT EXISTS (SELECT 1 FROM pg_tables WHERE schemaname = 'dbo')");
    q.exec();
    return q.first() && q.value(0).variant().toBool();
}

class UpdateLock {
public:
    explicit UpdateLock(db::Connection& c) : c_(c) { run("SELECT pg_advisory_lock(:k)"); }
    ~UpdateLock()
    {
        try {
            run("SELECT pg_advisory_unlock(:k)");
        } catch (const db::DbError&) {
            // A broken connection has lost its lock with its session.
        }
    }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    void run(const char* sql) { db::Query(c_, sql).bind("k", kUpdateLock).exec(); }
    db::Connection& c_;
};

}  // namespace

std::optional<QString> typedSupervisorPassword(const QString& text)
{
    static const QRegularExpression typeable("^[A-Z0-9_]{6,20}$");
    const QString typed = text.toUpper();
    if (!typeable.match(typed).hasMatch())
        return std::nullopt;
    return typed;
}

std::optional<QString> givenSupervisorPassword(const QString& text, bool loginExists)
{
    if (!loginExists)
        return typedSupervisorPassword(text);
    if (text.isEmpty())
        return std::nullopt;
    return text.toUpper();
}

DatabaseBuilder::DatabaseBuilder(QString scriptsRoot) : root_(std::move(scriptsRoot)) {}

QString DatabaseBuilder::defaultScriptsRoot()
{
    const QByteArray env = qgetenv("RADEZE_DATABASE_DIR");
    return env.isEmpty() ? settings::shareDir() + "/database" : QString::fromLocal8Bit(env);
}

const QStringList& DatabaseBuilder::areas()
{
    static const QStringList list{"core",    "registers", "enrolment",  "cashdesk",  "fiscal", "classes",
                                  "reports", "collection", "labagenda", "labels",    "manager"};
    return list;
}

QStringList DatabaseBuilder::scripts(bool withDemo) const
{
    QStringList files;
    auto collect = [&](const QString& sub) {
        for (const QString& area : areas()) {
            QDir dir(root_ + "/" + area + sub);
            for (const QString& f : dir.entryList({"*.sql"}, QDir::Files, QDir::Name))
                files << dir.filePath(f);
        }
    };
    collect(QString());
    collect("/functions");
    if (withDemo) {
        collect("/demo/functions");
        collect("/demo");
    }
    return files;
}

QString DatabaseBuilder::fingerprint(bool withDemo) const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& path : scripts(withDemo)) {
        hash.addData(QDir(root_).relativeFilePath(path).toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(readScript(path).toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool DatabaseBuilder::upToDate(db::Connection& c, bool withDemo) const
{
    return storedFingerprint(c) == fingerprint(withDemo || carriesDemo(c));
}

bool DatabaseBuilder::carriesDemo(db::Connection& c) const
{
    if (!exists(c, "dbo.tbscriptsaplicados"))
        return false;
    // The first delivery's list counts two demo scripts as applied to every database it finds, demo or not.
    db::Query q(c, "SELECT EXISTS (SELECT 1 FROM dbo.TbScriptsAplicados "
                   "WHERE Nom_Arq LIKE '%/demo/%' AND Nom_Arq <> ALL (string_to_array(:contados, ',')))");
    q.bind("contados", previousReleaseScripts().join(',')).exec();
    return q.first() && q.value(0).variant().toBool();
}

void DatabaseBuilder::update(db::Connection& c, bool withDemo, const SupervisorPassword& supervisorPassword) const
{
    if (scripts(false).isEmpty())
        throw ServerError("Não há scripts do banco de dados em " + root_ + ".");
    // The scripts' notices ("already exists, skipping") are no news to the user.
    c.execute("SET client_min_messages = warning");
    std::optional<QString> supervisorVerifier;
    if (supervisorPassword && !withDemo && emptyDatabase(c)) {
        const std::optional<QString> password = supervisorPassword(supervisorLoginExists(c));
        if (!password || password->isEmpty())
            throw ServerError("A senha do supervisor não foi informada: nada foi criado.");
        supervisorVerifier = supervisorVerifierFor(c, *password);
    }
    UpdateLock lock(c);
    const bool demo = withDemo || carriesDemo(c);
    const QString target = fingerprint(demo);
    if (storedFingerprint(c) == target)
        return;  // another program updated it while this one waited for the lock
    if (supervisorVerifier && !emptyDatabase(c))
        supervisorVerifier.reset();  // another program built it meanwhile, with its own supervisor
    if (supervisorVerifier) {
        db::Transaction t(c);
        handSupervisorVerifier(c, *supervisorVerifier);
        c.execute(kSupervisorLogin);
        t.commit();
    }
    QSet<QString> applied = recordTables(c);
    const QDir root(root_);
    for (const QString& path : scripts(demo)) {
        const QString name = root.relativeFilePath(path);
        const bool repeatable = isRepeatable(name);
        if (!repeatable && applied.contains(name))
            continue;
        db::Transaction t(c);
        try {
            c.execute(readScript(path));
            if (!repeatable)
                db::Query(c, "INSERT INTO dbo.TbScriptsAplicados (Nom_Arq) VALUES (:n)").bind("n", name).exec();
        } catch (const db::DbError& e) {
            throw ServerError(name + ": " + e.message());
        }
        t.commit();
        applied.insert(name);
    }
    db::Transaction t(c);
    if (supervisorVerifier)
        c.execute(kSupervisorRow);
    c.execute("DELETE FROM dbo.TbImpressaoScripts");
    db::Query(c, "INSERT INTO dbo.TbImpressaoScripts (Cod_Imp) VALUES (:f)").bind("f", target).exec();
    t.commit();
}

QSet<QString> DatabaseBuilder::recordTables(db::Connection& c) const
{
    db::Transaction t(c);
    const bool previousRelease = !exists(c, "dbo.tbscriptsaplicados") && [&] {
        db::Query q(c, "SELECT EXISTS (SELECT 1 FROM pg_tables WHERE schemaname = 'dbo')");
        q.exec();
        return q.first() && q.value(0).variant().toBool();
    }();
    c.execute(kRecordTables);
    if (previousRelease) {
        for (const QString& name : previousReleaseScripts())
            db::Query(c, "INSERT INTO dbo.TbScriptsAplicados (Nom_Arq) VALUES (:n)").bind("n", name).exec();
    }
    t.commit();
    QSet<QString> applied;
    db::Query q(c, "SELECT Nom_Arq FROM dbo.TbScriptsAplicados");
    q.exec();
    while (q.next())
        applied.insert(q.value(0).asString());
    return applied;
}

QStringList DatabaseBuilder::previousReleaseScripts() const
{
    QFile f(root_ + "/previous_release_scripts.txt");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList names;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && !name.startsWith('#'))
            names << name;
    }
    return names;
}

void DatabaseBuilder::create(const db::ConnectParams& admin, const QString& database, bool withDemo,
                             const SupervisorPassword& supervisorPassword) const
{
    {
        MaintenanceConnection m(admin);
        (*m).execute("CREATE DATABASE " + m.quoted(database) + " ENCODING 'UTF8' TEMPLATE template0");
    }
    // A database this call made and could not build goes again, so that "nothing was built" holds and the build
    // can simply be run again.
    try {
        db::ConnectParams p = admin;
        p.database = database;
        db::Connection c("build-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
        c.open(p);
        update(c, withDemo, supervisorPassword);
    } catch (...) {
        try {
            dropDatabase(admin, database);
        } catch (const std::exception&) {
            // The build's own error is the one to report.
        }
        throw;
    }
}

bool databaseExists(const db::ConnectParams& admin, const QString& database)
{
    MaintenanceConnection m(admin);
    db::Query q(*m, "SELECT 1 FROM pg_database WHERE datname = :name");
    q.bind("name", database).exec();
    return q.hasRow();
}

void cloneDatabase(const db::ConnectParams& admin, const QString& templateName, const QString& name)
{
    MaintenanceConnection m(admin);
    (*m).execute("CREATE DATABASE " + m.quoted(name) + " TEMPLATE " + m.quoted(templateName));
}

void dropDatabase(const db::ConnectParams& admin, const QString& name)
{
    MaintenanceConnection m(admin);
    (*m).execute("DROP DATABASE IF EXISTS " + m.quoted(name) + " WITH (FORCE)");
}

}  // namespace server
