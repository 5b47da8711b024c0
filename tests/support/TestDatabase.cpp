/*
 * Gives each database test its own clone on a PostgreSQL server described by environment
 * variables. The fixture's SetUp checks for the server, clones the template and opens an
 * administrator connection, which the sql, um and aplicaDemo helpers then share. TearDown undoes
 * this in reverse.
 */
#include "tests/support/TestDatabase.h"

#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/settings/AdminSecret.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>

namespace testsupport {

bool TestServer::available() { return !qEnvironmentVariableIsEmpty("RADEZE_TEST_PORT"); }

db::ConnectParams TestServer::admin(const QString& database)
{
    // The port reads as 0 when the variable is unset or not a number, so callers check available()
    // first.
    return {"127.0.0.1", qEnvironmentVariableIntValue("RADEZE_TEST_PORT"), database, "sa",
            qEnvironmentVariable("RADEZE_ADMIN_PASSWORD")};
}

QString TestServer::senhaSupervisor() { return qEnvironmentVariable("RADEZE_SUPERVISOR_PASSWORD"); }

QString TestServer::senhaLaboratorio() { return qEnvironmentVariable("RADEZE_LAB_PASSWORD"); }

void TestServer::gravaSegredoAdministrador()
{
    settings::AdminSecret::write({"sa", admin().password});
    settings::AdminSecret::writeLaboratoryPassword(senhaLaboratorio(), settings::AdminSecret::path());
}

QString TestServer::templateName()
{
    const QString t = qEnvironmentVariable("RADEZE_TEST_TEMPLATE");
    return t.isEmpty() ? QStringLiteral("radeze_template") : t;
}

TestDatabase::TestDatabase(Contents contents)
{
    static std::atomic<int> counter{0};
    // With pid 4242 the first clone is t_4242_1 and the next t_4242_2, so test processes running
    // in parallel don't collide.
    name_ = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    server::cloneDatabase(TestServer::admin(), contents == Contents::Empty ? "template0" : TestServer::templateName(), name_);
}

TestDatabase::~TestDatabase()
{
    // An exception leaving a destructor would end the whole test process.
    try {
        server::dropDatabase(TestServer::admin(), name_);
    } catch (const std::exception&) {
        // A clone left behind is dropped with the throw-away server.
    }
}

db::ConnectParams TestDatabase::as(const QString& user, const QString& password) const
{
    db::ConnectParams p = admin();
    p.user = user;
    p.password = password;
    return p;
}

void DatabaseTest::SetUp()
{
    // A failure here returns with both pointers still null; GoogleTest then skips the test body,
    // and TearDown's resets do nothing.
    ASSERT_TRUE(TestServer::available()) << "no test server: run the tests through ./test.sh";
    database = std::make_unique<TestDatabase>();
    adminConnection = std::make_unique<db::Connection>("test-admin");
    adminConnection->open(database->admin());
}

void DatabaseTest::TearDown()
{
    // The connection goes first: PostgreSQL refuses a plain DROP DATABASE while a session is open
    // on it.
    adminConnection.reset();
    database.reset();
}

QString um(db::Connection& conexao, const QString& texto)
{
    db::Query q(conexao, texto);
    q.exec();
    return q.first() ? q.value(0).asString() : QStringLiteral("<none>");
}

void DatabaseTest::sql(const QString& text) { adminConnection->execute(text); }

void DatabaseTest::aplicaDemo()
{
    const server::DatabaseBuilder builder;
    const QStringList esquema = builder.scripts(false);
    for (const QString& script : builder.scripts(true)) {
        // Skips the scripts also listed without the demo, leaving the demo ones in their relative
        // order.
        if (esquema.contains(script))
            continue;
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << script.toStdString();
        adminConnection->execute(QString::fromUtf8(f.readAll()));
    }
}

}  // namespace testsupport
