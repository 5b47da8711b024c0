#pragma once

#include "platform/db/Connection.h"

#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

namespace server {

// The password of a new branch's supervisor (user 1) in the form the server checks (the scrambled form of what
// is typed in the login window), from the person installing it; nothing when he gives none. Told whether the
// server's SUPERVISOR login exists already: then the password asked is that login's, which the build only proves.
using SupervisorPassword = std::function<std::optional<QString>(bool loginExists)>;

// The supervisor's password as the login window takes it: letters (raised to upper case), digits and "_",
// 6 to 20 characters; nothing when it could not be typed there.
std::optional<QString> typedSupervisorPassword(const QString& text);
// The password given for the supervisor as the login window takes it. A new login is given it, so it follows the
// rule of typedSupervisorPassword; an existing login keeps its own, whatever its length (the demo's is shorter),
// so any text but an empty one is taken, raised to upper case, to be proved against it.
std::optional<QString> givenSupervisorPassword(const QString& text, bool loginExists);

// Builds a branch database from the SQL scripts of database/ and keeps it following them. Each area's folder
// holds migrations (tables, columns, reference rows), applied once each in the suite's area order and by file
// name, and recorded in dbo.TbScriptsAplicados; its functions/ folder holds functions, triggers, views and
// grants, written to be re-applied, which run after every migration on each update; its demo/ folder holds the
// demo branch, applied once like migrations when the database carries it, and demo/functions/ the demo's own
// functions, re-applied on each update of such a database before the demo's pending scripts. Each script runs in
// one transaction with its record. A fingerprint of the scripts (dbo.TbImpressaoScripts) lets an unchanged
// database be skipped with a few queries. A database built by the release before the record existed is recognised
// by its tables: the scripts that release carried (previous_release_scripts.txt) count as applied.
class DatabaseBuilder {
public:
    explicit DatabaseBuilder(QString scriptsRoot = defaultScriptsRoot());

    // The scripts installed with the programs; RADEZE_DATABASE_DIR overrides it.
    static QString defaultScriptsRoot();
    static const QStringList& areas();

    // The schema scripts (and, with withDemo, the demo scripts after them) in the order they are applied.
    QStringList scripts(bool withDemo) const;
    // A digest of the names and contents of those scripts.
    QString fingerprint(bool withDemo) const;

    // Creates the database on the server `admin` points at (its database field is ignored) and applies the scripts.
    void create(const db::ConnectParams& admin, const QString& database, bool withDemo,
                const SupervisorPassword& supervisorPassword = {}) const;
    // Brings the database of an open administrator connection up to the scripts (an empty database is built
    // whole), under an advisory lock so two programs never update at once. Throws ServerError naming the
    // script that failed; the scripts before it stay applied.
    // Given `supervisorPassword`, an empty database built without the demo gets its supervisor's password from
    // it, asked before the lock is taken: the supervisor's login (one for the whole server) takes it before the
    // first script, so the scripts' delivered password is never set, and his user row takes its verifier with
    // the record of the last. Without an answer nothing is built. The demo keeps the scripts' documented login;
    // so does a build given no `supervisorPassword` (the scripts' own tests and benchmarks): the installers,
    // radeze-server and the program, always give one.
    void update(db::Connection& c, bool withDemo, const SupervisorPassword& supervisorPassword = {}) const;
    // Whether the database already follows these scripts (a few queries, no lock).
    bool upToDate(db::Connection& c, bool withDemo) const;
    // Whether the database was given the demo branch (its record holds a demo script). Such a database is
    // updated with the demo whatever `withDemo` says, so that the demo's functions are applied again with the
    // schema's and keep working with them.
    bool carriesDemo(db::Connection& c) const;

private:
    // Creates the record where it is missing (filled from the previous release's list when the database
    // already has tables) and returns the names it holds.
    QSet<QString> recordTables(db::Connection& c) const;
    QStringList previousReleaseScripts() const;

    QString root_;
};

bool databaseExists(const db::ConnectParams& admin, const QString& database);
void cloneDatabase(const db::ConnectParams& admin, const QString& templateName, const QString& name);
void dropDatabase(const db::ConnectParams& admin, const QString& name);

}  // namespace server
