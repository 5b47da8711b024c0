#pragma once

#include "platform/db/Connection.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// The throw-away server that test.sh started, and the template database it built.
struct TestServer {
    static bool available();
    static db::ConnectParams admin(const QString& database = "postgres");
    static QString templateName();
    // The supervisor's password the test run gave when it built the template (a branch built without the demo),
    // as typed in the login window. The supervisor's login is one for the whole server.
    static QString senhaSupervisor();
    // The test run's installation secrets in this process's administrator file: the server administrator's login
    // and the laboratory login's password, which a restore sets on the whole server.
    static void gravaSegredoAdministrador();
    static QString senhaLaboratorio();
};

// A fresh database cloned from the template for one test, dropped afterwards. Its name carries the pid so a
// crashed test's clone is recognisable.
class TestDatabase {
public:
    // A clone of the template, or an empty database (no schema of the suite at all).
    enum class Contents { Template, Empty };
    explicit TestDatabase(Contents contents = Contents::Template);
    ~TestDatabase();
    const QString& name() const { return name_; }
    db::ConnectParams admin() const { return TestServer::admin(name_); }
    // Connection parameters for a program user (the password as the server expects it).
    db::ConnectParams as(const QString& user, const QString& password) const;

private:
    QString name_;
};

// The first column of the first row a query answers on the connection, as text; "<none>" when it answers no row.
QString um(db::Connection& conexao, const QString& texto);

// Base of tests that need a database: a clone, and an administrator connection to it.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs SQL on the clone as the administrator.
    void sql(const QString& text);
    // The first value a query answers on the clone as the administrator (testsupport::um).
    QString um(const QString& texto) { return testsupport::um(*adminConnection, texto); }
    // Adds the demo branch to the clone: every demo script, in the builder's order.
    void aplicaDemo();

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<db::Connection> adminConnection;
};

}  // namespace testsupport
