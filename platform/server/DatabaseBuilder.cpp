#include "platform/server/DatabaseBuilder.h"

#include "platform/db/Query.h"
#include "platform/server/LocalCluster.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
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

}  // namespace

DatabaseBuilder::DatabaseBuilder(QString scriptsRoot) : root_(std::move(scriptsRoot)) {}

QString DatabaseBuilder::defaultScriptsRoot()
{
    const QByteArray env = qgetenv("RADEZE_DATABASE_DIR");
    return env.isEmpty() ? QStringLiteral(RADEZE_DATABASE_DIR) : QString::fromLocal8Bit(env);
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
    if (withDemo)
        collect("/demo");
    return files;
}

void DatabaseBuilder::apply(db::Connection& c, bool withDemo) const
{
    for (const QString& path : scripts(withDemo)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw ServerError("Cannot read " + path);
        db::Transaction t(c);
        try {
            c.execute(QString::fromUtf8(f.readAll()));
        } catch (const db::DbError& e) {
            throw ServerError(QDir(root_).relativeFilePath(path) + ": " + e.message());
        }
        t.commit();
    }
}

void DatabaseBuilder::create(const db::ConnectParams& admin, const QString& database, bool withDemo) const
{
    {
        MaintenanceConnection m(admin);
        (*m).execute("CREATE DATABASE " + m.quoted(database) + " ENCODING 'UTF8' TEMPLATE template0");
    }
    db::ConnectParams p = admin;
    p.database = database;
    db::Connection c("build-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
    c.open(p);
    apply(c, withDemo);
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
