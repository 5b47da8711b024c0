#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/server/LocalCluster.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using testsupport::DatabaseTest;
using testsupport::TestDatabase;

namespace {
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}  // namespace

TEST(DatabaseBuilder, AppliesAreasInSuiteOrderThenFileNamesThenDemo)
{
    QTemporaryDir root;
    write(root.filePath("registers/010_b.sql"), "");
    write(root.filePath("core/020_b.sql"), "");
    write(root.filePath("core/010_a.sql"), "");
    write(root.filePath("core/demo/010_demo.sql"), "");
    write(root.filePath("core/notes.txt"), "");
    const server::DatabaseBuilder builder(root.path());
    QStringList names;
    for (const QString& f : builder.scripts(true))
        names << QDir(root.path()).relativeFilePath(f);
    EXPECT_EQ(names, (QStringList{"core/010_a.sql", "core/020_b.sql", "registers/010_b.sql", "core/demo/010_demo.sql"}));
    EXPECT_EQ(builder.scripts(false).size(), 3);
}

class BuilderOnServer : public DatabaseTest {};

TEST_F(BuilderOnServer, AFailingScriptIsNamedAndLeavesNothingOfItself)
{
    QTemporaryDir root;
    write(root.filePath("core/010_ok.sql"), "CREATE TABLE dbo.TbUm (A integer);");
    write(root.filePath("core/020_bad.sql"), "CREATE TABLE dbo.TbDois (A integer); SELECT * FROM TbNaoExiste;");
    try {
        server::DatabaseBuilder(root.path()).update(*adminConnection, false);
        FAIL() << "no error";
    } catch (const server::ServerError& e) {
        EXPECT_TRUE(e.message().startsWith("core/020_bad.sql: ")) << e.message().toStdString();
    }
    db::Query q(*adminConnection, "SELECT to_regclass('dbo.tbum') IS NOT NULL, to_regclass('dbo.tbdois') IS NOT NULL");
    q.exec();
    ASSERT_TRUE(q.first());
    EXPECT_TRUE(q.value(0).variant().toBool());
    EXPECT_FALSE(q.value(1).variant().toBool());
}

namespace {

// A script tree and an empty database that the builder keeps following it.
class ScriptedDatabase {
public:
    ScriptedDatabase() : database_(TestDatabase::Contents::Empty), c_("scripted-" + database_.name())
    {
        c_.open(database_.admin());
    }
    void script(const QString& name, const QByteArray& text) { write(root_.filePath(name), text); }
    server::DatabaseBuilder builder() const { return server::DatabaseBuilder(root_.path()); }
    void update(bool withDemo = false) { builder().update(c_, withDemo); }
    bool upToDate(bool withDemo = false) { return builder().upToDate(c_, withDemo); }
    QString value(const QString& sql)
    {
        db::Query q(c_, sql);
        q.exec();
        return q.first() ? q.value(0).asString() : QString();
    }
    QString recorded() { return value("SELECT string_agg(Nom_Arq, ' ' ORDER BY Nom_Arq) FROM dbo.TbScriptsAplicados"); }
    db::Connection& connection() { return c_; }
    db::ConnectParams as(const QString& user, const QString& password) const { return database_.as(user, password); }

private:
    QTemporaryDir root_;
    TestDatabase database_;
    db::Connection c_;
};

}  // namespace

TEST(DatabaseUpdate, MigrationsRunOnceFunctionsOnEveryChangeDemoOnlyWithTheDemo)
{
    ScriptedDatabase d;
    d.script("core/010_table.sql", "CREATE TABLE dbo.TbT (A integer); INSERT INTO dbo.TbT VALUES (1);");
    d.script("core/functions/010_fn.sql", "CREATE OR REPLACE FUNCTION dbo.FnT() RETURNS integer LANGUAGE sql AS 'SELECT 1';");
    d.script("core/demo/010_demo.sql", "INSERT INTO dbo.TbT VALUES (9);");
    EXPECT_FALSE(d.upToDate());
    d.update();
    EXPECT_EQ(d.value("SELECT string_agg(A::text, ',' ORDER BY A) FROM dbo.TbT"), "1");
    EXPECT_EQ(d.recorded(), "core/010_table.sql");
    EXPECT_TRUE(d.upToDate());
    EXPECT_FALSE(d.upToDate(true));

    // A new release: a changed function and a new migration; the first migration does not run again.
    d.script("core/functions/010_fn.sql", "CREATE OR REPLACE FUNCTION dbo.FnT() RETURNS integer LANGUAGE sql AS 'SELECT 2';");
    d.script("registers/005_column.sql", "ALTER TABLE dbo.TbT ADD COLUMN B integer;");
    EXPECT_FALSE(d.upToDate());
    d.update();
    EXPECT_EQ(d.value("SELECT string_agg(A::text || '/' || COALESCE(B, 0)::text, ',') FROM dbo.TbT"), "1/0");
    EXPECT_EQ(d.value("SELECT dbo.FnT()"), "2");
    EXPECT_EQ(d.recorded(), "core/010_table.sql registers/005_column.sql");

    // The demo branch once, even when the fingerprint is lost.
    d.update(true);
    d.connection().execute("DELETE FROM dbo.TbImpressaoScripts");
    d.update(true);
    EXPECT_EQ(d.value("SELECT string_agg(A::text, ',' ORDER BY A) FROM dbo.TbT"), "1,9");
    EXPECT_TRUE(d.upToDate(true));
}

TEST(DatabaseUpdate, AFailingMigrationIsNotRecordedAndRunsAgainOnTheNextUpdate)
{
    ScriptedDatabase d;
    d.script("core/010_ok.sql", "CREATE TABLE dbo.TbUm (A integer);");
    d.script("core/020_bad.sql", "CREATE TABLE dbo.TbDois (A integer); SELECT * FROM TbNaoExiste;");
    d.script("core/functions/010_fn.sql", "CREATE OR REPLACE FUNCTION dbo.FnT() RETURNS integer LANGUAGE sql AS 'SELECT 1';");
    EXPECT_THROW(d.update(), server::ServerError);
    EXPECT_EQ(d.recorded(), "core/010_ok.sql");
    EXPECT_EQ(d.value("SELECT to_regclass('dbo.tbdois') IS NULL AND to_regprocedure('dbo.fnt()') IS NULL"), "true");
    EXPECT_FALSE(d.upToDate());

    d.script("core/020_bad.sql", "CREATE TABLE dbo.TbDois (A integer);");
    d.update();
    EXPECT_EQ(d.recorded(), "core/010_ok.sql core/020_bad.sql");
    EXPECT_TRUE(d.upToDate());
}

// A database of the delivery before the record: its tables exist, so the scripts of that delivery's list count
// as applied and only what came after runs.
TEST(DatabaseUpdate, ADatabaseWithoutTheRecordTakesThePreviousReleaseListAsApplied)
{
    ScriptedDatabase d;
    d.script("core/010_table.sql", "CREATE TABLE dbo.TbT (A integer);");
    d.connection().execute("CREATE SCHEMA dbo; CREATE TABLE dbo.TbT (A integer);");
    d.script("core/020_more.sql", "ALTER TABLE dbo.TbT ADD COLUMN B integer;");
    d.script("previous_release_scripts.txt", "# delivered before\ncore/010_table.sql\n");
    d.update();
    EXPECT_EQ(d.recorded(), "core/010_table.sql core/020_more.sql");
    EXPECT_EQ(d.value("SELECT count(*) FROM information_schema.columns WHERE table_name = 'tbt'"), "2");
}

// A branch built without the demo: its supervisor's password is asked once, before anything is built, and only
// for an empty database without the demo. His login has it before the first script runs (the scripts create the
// login only when it is missing), and his user row takes the same verifier.
TEST(DatabaseUpdate, AnEmptyBranchWithoutTheDemoTakesTheSupervisorsPasswordBeforeItsFirstScript)
{
    const QString users = "CREATE TABLE dbo.TbUsuarios (Cod_Usu integer, Nom_Usu varchar(20), Dsc_Snh varchar(200)); "
                          "INSERT INTO dbo.TbUsuarios VALUES (1, 'SUPERVISOR', 'delivered');";
    ScriptedDatabase d;
    d.script("core/010_users.sql", (users + "CREATE TABLE dbo.TbLoginAtFirstScript AS "
                                            "SELECT rolpassword FROM pg_authid WHERE rolname = 'SUPERVISOR';").toUtf8());
    int asked = 0;
    bool loginExisted = false;
    auto answer = [&](std::optional<QString> password) {
        return [&asked, &loginExisted, password](bool loginExists) {
            ++asked;
            loginExisted = loginExists;
            return password;
        };
    };
    EXPECT_THROW(d.builder().update(d.connection(), false, answer(std::nullopt)), server::ServerError);
    EXPECT_EQ(d.value("SELECT count(*) FROM pg_tables WHERE schemaname = 'dbo'"), "0");

    // The supervisor's login is one for the whole server, made by the test run: another password would lock the
    // other databases out, so it builds nothing; the run's password keeps the login as it is.
    const QString antes = d.value("SELECT rolpassword FROM pg_authid WHERE rolname = 'SUPERVISOR'");
    try {
        d.builder().update(d.connection(), false, answer(QStringLiteral("OUTRA")));
        ADD_FAILURE() << "another password for the server's supervisor was taken";
    } catch (const server::ServerError& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("tem outra senha")) << e.what();
    }
    EXPECT_EQ(d.value("SELECT count(*) FROM pg_tables WHERE schemaname = 'dbo'"), "0");
    EXPECT_TRUE(loginExisted) << "the builder says the password asked is the existing login's";
    const QString password = CodificaSenha(testsupport::TestServer::senhaSupervisor());
    d.builder().update(d.connection(), false, answer(password));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(d.value("SELECT rolpassword FROM pg_authid WHERE rolname = 'SUPERVISOR'"), antes);
    EXPECT_EQ(d.value("SELECT Dsc_Snh LIKE 'SCRAM-SHA-256$%' AND Dsc_Snh = (SELECT rolpassword FROM dbo.TbLoginAtFirstScript) "
                      "FROM dbo.TbUsuarios"),
              "true");
    db::Connection supervisor("supervisor-check");
    EXPECT_NO_THROW(supervisor.open(d.as("SUPERVISOR", password)));

    // Built already, or with the demo: not asked, and the demo keeps the scripts' supervisor.
    d.script("core/020_more.sql", "CREATE TABLE dbo.TbMais (A integer);");
    d.builder().update(d.connection(), false, answer(password));
    ScriptedDatabase demo;
    demo.script("core/010_users.sql", users.toUtf8());
    demo.builder().update(demo.connection(), true, answer(password));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(demo.value("SELECT Dsc_Snh FROM dbo.TbUsuarios"), "delivered");
}

// A new login's password follows the login window's rule; an existing login's (the demo's is four letters) is
// only proved, so any length is taken.
TEST(DatabaseUpdate, TheRuleOfTheSupervisorsPasswordHoldsOnlyForANewLogin)
{
    const struct {
        QString text;
        bool exists;
        std::optional<QString> taken;
    } cases[] = {
        {"kebo", true, "KEBO"},        {"kebo", false, std::nullopt},       {"", true, std::nullopt},
        {"senha_12", false, "SENHA_12"}, {"a b c 1", true, "A B C 1"}, {"senha-12", false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(server::givenSupervisorPassword(c.text, c.exists), c.taken) << c.text.toStdString() << c.exists;
}

// A build that fails leaves no database behind, so running it again is not refused as "already exists".
TEST(DatabaseCreate, AFailedBuildLeavesNoDatabase)
{
    QTemporaryDir root;
    write(root.filePath("core/010_bad.sql"), "SELECT * FROM TbNaoExiste;");
    const QString nome = QStringLiteral("radeze_falha_%1").arg(QCoreApplication::applicationPid());
    const server::DatabaseBuilder builder(root.path());
    for (int vez = 0; vez < 2; ++vez) {
        try {
            builder.create(testsupport::TestServer::admin(), nome, true);
            ADD_FAILURE() << "no error";
        } catch (const server::ServerError& e) {
            EXPECT_TRUE(e.message().startsWith("core/010_bad.sql: ")) << e.message().toStdString();
        }
        EXPECT_FALSE(server::databaseExists(testsupport::TestServer::admin(), nome));
    }
}

// An install without its scripts never "updates" a database to nothing.
TEST_F(BuilderOnServer, NoScriptsIsAnError)
{
    QTemporaryDir empty;
    EXPECT_THROW(server::DatabaseBuilder(empty.path()).update(*adminConnection, false), server::ServerError);
}
