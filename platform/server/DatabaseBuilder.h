#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

namespace server {

// Builds a branch database from the SQL scripts of database/: each area's folder in the suite's order, the
// files of a folder by name, each file in one transaction. Tables, columns and reference rows live in the area's
// folder; functions, triggers, views and grants in its functions/ folder, written to be re-applied (they come
// after every area's tables). The demo branch lives in each area's demo/ folder.
class DatabaseBuilder {
public:
    explicit DatabaseBuilder(QString scriptsRoot = defaultScriptsRoot());

    static QString defaultScriptsRoot();
    static const QStringList& areas();

    // The schema scripts (and, with withDemo, the demo scripts after them) in the order they are applied.
    QStringList scripts(bool withDemo) const;

    // Creates the database on the server `admin` points at (its database field is ignored) and applies the scripts.
    void create(const db::ConnectParams& admin, const QString& database, bool withDemo) const;
    // Applies the scripts to an open administrator connection on an existing empty database.
    void apply(db::Connection& c, bool withDemo) const;

private:
    QString root_;
};

bool databaseExists(const db::ConnectParams& admin, const QString& database);
void cloneDatabase(const db::ConnectParams& admin, const QString& templateName, const QString& name);
void dropDatabase(const db::ConnectParams& admin, const QString& name);

}  // namespace server
