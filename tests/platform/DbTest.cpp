#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/Viagens.h"

#include <limits>

using testsupport::DatabaseTest;

class DbTest : public DatabaseTest {};

TEST_F(DbTest, ServerRefusesAWrongPasswordWithItsOwnMessage)
{
    db::Connection c("wrong");
    try {
        c.open(database->as("SUPERVISOR", "NOT-THE-PASSWORD"));
        FAIL() << "connection accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("password authentication failed")) << e.message().toStdString();
    }
    EXPECT_FALSE(c.isOpen());
}

TEST_F(DbTest, NamedParametersNumericPrecisionAndSearchPath)
{
    sql("CREATE TABLE dbo.TbProva (Cod integer, Vlr numeric(12,2), Nom varchar(10))");
    db::Query ins(*adminConnection, "INSERT INTO TbProva (Cod, Vlr, Nom) VALUES (:Cod, :Vlr, :Nom)");
    ins.bind("Cod", 1).bind("Vlr", db::Money::parse("0.10")).bind("Nom", "A").exec();
    ins.bind("Cod", 2).bind("Vlr", db::Money::parse("0.20")).bind("Nom", "B").exec();

    // One name used twice; result fields found by name whatever their case.
    db::Query q(*adminConnection, "SELECT SUM(Vlr) AS Total, COUNT(*) AS Qtd FROM dbo.TbProva WHERE Cod >= :C OR Cod = :C");
    q.bind("C", 1).exec();
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.value("TOTAL").asMoney().toString(), "0.30");
    EXPECT_EQ(q.value("qtd").asInt(), 2);
    EXPECT_EQ(q.value(0).variant().toString(), "0.30");
    EXPECT_THROW(q.value("Missing"), db::DbError);
}

TEST_F(DbTest, NumbersReadStraightFromTheResult)
{
    db::Query q(*adminConnection, "SELECT 7.5::float8, NULL::float8, 3::smallint, 'Infinity'::float8, 12.25::numeric, "
                                  "'7,5'::text, '12abc'::text");
    q.exec();
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.real(0), 7.5);
    EXPECT_EQ(q.real(1), std::nullopt);
    EXPECT_EQ(q.real(2), 3.0);
    EXPECT_EQ(q.real(3), std::numeric_limits<double>::infinity());
    EXPECT_EQ(q.real(4), 12.25);
    EXPECT_EQ(q.real(7), std::nullopt);
    EXPECT_THROW(q.real(5), db::DbError);
    EXPECT_THROW(q.real(6), db::DbError);
}

TEST_F(DbTest, TransactionRollsBackUnlessCommitted)
{
    sql("CREATE TABLE dbo.TbProva (Cod integer PRIMARY KEY)");
    {
        db::Transaction t(*adminConnection);
        adminConnection->execute("INSERT INTO TbProva VALUES (1)");
    }
    try {
        db::Transaction t(*adminConnection);
        adminConnection->execute("INSERT INTO TbProva VALUES (2)");
        adminConnection->execute("INSERT INTO TbProva VALUES (2)");
        t.commit();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), "23505");
    }
    {
        db::Transaction t(*adminConnection);
        adminConnection->execute("INSERT INTO TbProva VALUES (3)");
        t.commit();
    }
    db::Query q(*adminConnection, "SELECT string_agg(Cod::text, ',' ORDER BY Cod) FROM TbProva");
    q.exec();
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.value(0).asString(), "3");
}

TEST_F(DbTest, FunctionWithOutputValues)
{
    sql("CREATE FUNCTION dbo.FnDobro(p integer, OUT Dobro integer, OUT Texto text) AS $$ SELECT p * 2, 'x' || p $$ LANGUAGE sql");
    const QSqlRecord r = db::callFunction(*adminConnection, "FnDobro", {{"p", 21}});
    EXPECT_EQ(r.value("dobro").toInt(), 42);
    EXPECT_EQ(r.value("texto").toString(), "x21");
}

// A statement is one message to the server and one answer: its values travel apart from the text and take the
// type the statement needs where they stand (a function of smallint called with an integer, text joined to text),
// a quote in a value stays in the value, and a null keeps its column's type. Run again, it reads its new values; a
// null string binds as an SQL null.
TEST_F(DbTest, QueryIsOneRoundTripWithItsValuesApart)
{
    sql("CREATE FUNCTION dbo.FnMetade(p smallint) RETURNS numeric LANGUAGE sql AS $$ SELECT p / 2.0 $$");
    db::Query q(*adminConnection, "SELECT FnMetade(:I) AS Metade, :S || ':' AS S, :I + 1 AS Soma, :D::date - 1 AS Ontem, "
                                  "NOT :B AS Nao, NULL::date AS Dia, CAST(':I' AS text) AS Literal");
    const int viagens = testsupport::Viagens(*adminConnection, [&] {
        q.bind("I", 41).bind("S", "d'Ávila").bind("D", QDate(2026, 3, 1)).bind("B", true).exec();
    });
    EXPECT_EQ(viagens, 1);
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.size(), 1);
    EXPECT_EQ(q.value("Metade").asMoney().toString(), "20.50");
    EXPECT_EQ(q.value("s").asString(), "d'Ávila:");
    EXPECT_EQ(q.value("Soma").variant().typeId(), QMetaType::Int);
    EXPECT_EQ(q.value("Soma").asInt(), 42);
    EXPECT_EQ(q.value("Ontem").asDate(), QDate(2026, 2, 28));
    EXPECT_FALSE(q.value("Nao").variant().toBool());
    EXPECT_TRUE(q.value("Dia").isNull());
    EXPECT_EQ(q.value("Dia").variant().typeId(), QMetaType::QDate);
    EXPECT_EQ(q.value("Literal").asString(), ":I");
    EXPECT_TRUE(q.record().isNull("dia"));
    EXPECT_FALSE(q.next());

    q.bind("I", 1).bind("S", QString()).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("Soma").asInt(), 2);
    EXPECT_TRUE(q.value("S").isNull());

    db::Query vazio(*adminConnection, "SELECT 1 WHERE false");
    vazio.exec();
    EXPECT_FALSE(vazio.first());
    EXPECT_FALSE(vazio.next());
    EXPECT_TRUE(vazio.value(0).isNull());
    EXPECT_THROW(db::Query(*adminConnection, "SELEC 1").exec(), db::DbError);
}

// Values sent apart from the statement: a failure reports the server's own message and SQLSTATE, and the
// statement the server received (the text it logs with an error) holds placeholders, never the values.
TEST_F(DbTest, ExecParamsKeepsTheValuesOutOfTheStatement)
{
    sql("CREATE FUNCTION dbo.FnRecusa(p_senha text, p_cod integer) RETURNS void LANGUAGE plpgsql AS $$ "
        "BEGIN RAISE EXCEPTION 'Recusado: %', current_query() USING ERRCODE = 'invalid_password'; END $$");
    try {
        adminConnection->execParams("SELECT FnRecusa($1, $2)", {"SEGREDO_123", 7});
        FAIL() << "the call did not fail";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "Recusado: SELECT FnRecusa($1, $2)");
        EXPECT_EQ(e.sqlState(), "28P01");
        EXPECT_FALSE(QString::fromStdString(e.what()).contains("SEGREDO")) << e.what();
    }

    // The first row comes back by column name, nulls as nulls; a value with quotes travels as it is.
    sql("CREATE FUNCTION dbo.FnEco(a text, b integer, OUT Texto text, OUT Dobro integer, OUT Nada text) "
        "AS $$ SELECT a, b * 2, NULL::text $$ LANGUAGE sql");
    const QSqlRecord r = adminConnection->execParams("SELECT * FROM FnEco($1, $2)", {"d'Ávila", 21});
    EXPECT_EQ(r.value("texto").toString(), "d'Ávila");
    EXPECT_EQ(r.value("dobro").toInt(), 42);
    EXPECT_TRUE(r.isNull("nada"));
    EXPECT_TRUE(adminConnection->execParams("SELECT 1 WHERE $1::integer IS NULL", {0}).isEmpty());
    EXPECT_EQ(adminConnection->execParams("SELECT $1::integer IS NULL AS Nulo", {QVariant()}).value(0).toString(), "t");
}

// A statement that waits on a row another session holds gives up at the connection's lock wait limit with
// SQLSTATE 55P03; the guard rolls its transaction back, so nothing it wrote before stays, and the connection
// works on. The limit holds across a reopening.
TEST_F(DbTest, LockWaitLimitCancelsTheStatementAndItsTransaction)
{
    sql("CREATE TABLE dbo.TbProva (Cod integer PRIMARY KEY, Nom text)");
    sql("INSERT INTO TbProva VALUES (1, 'A'), (2, 'B')");
    db::Connection other("other-workstation");
    other.setLockTimeout(300);
    other.open(database->admin());
    EXPECT_EQ(other.execParams("SHOW lock_timeout", {}).value(0).toString(), "300ms");

    db::Transaction holder(*adminConnection);
    adminConnection->execute("UPDATE TbProva SET Nom = 'X' WHERE Cod = 1");
    try {
        db::Transaction t(other);
        other.execute("UPDATE TbProva SET Nom = 'Y' WHERE Cod = 2");
        other.execute("UPDATE TbProva SET Nom = 'Z' WHERE Cod = 1");
        t.commit();
        FAIL() << "the update did not wait on the lock";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.lockNotAvailable()) << e.sqlState().toStdString();
        EXPECT_EQ(e.sqlState(), "55P03");
    }
    EXPECT_FALSE(other.inTransaction());
    holder.commit();
    EXPECT_EQ(other.execParams("SELECT string_agg(Nom, ',' ORDER BY Cod) FROM TbProva", {}).value(0).toString(), "X,B");

    other.close();
    other.open(database->admin());
    EXPECT_EQ(other.execParams("SHOW lock_timeout", {}).value(0).toString(), "300ms");
}

// The constraint and table an integrity error names come with the error, from the libpq calls and from Query.
TEST_F(DbTest, IntegrityErrorsNameTheirConstraintAndTable)
{
    sql("CREATE TABLE dbo.TbPai (Cod integer CONSTRAINT PkTbPai PRIMARY KEY)");
    sql("CREATE TABLE dbo.TbFilho (Cod integer PRIMARY KEY, CodPai integer CONSTRAINT FkFilhoPai REFERENCES dbo.TbPai)");
    sql("INSERT INTO TbPai VALUES (1); INSERT INTO TbFilho VALUES (1, 1)");
    struct Case {
        const char* sql;
        const char* state;
        const char* constraint;
        const char* table;
    };
    const Case cases[] = {
        {"INSERT INTO TbPai VALUES (1)", "23505", "pktbpai", "tbpai"},
        {"DELETE FROM TbPai", "23503", "fkfilhopai", "tbfilho"},
        {"INSERT INTO TbFilho VALUES (2, 9)", "23503", "fkfilhopai", "tbfilho"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            adminConnection->execute(c.sql);
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), c.state);
            EXPECT_EQ(e.constraint(), c.constraint);
            EXPECT_EQ(e.table(), c.table);
        }
        try {
            db::Query(*adminConnection, c.sql).exec();
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), c.state);
            EXPECT_EQ(e.constraint(), c.constraint);
            EXPECT_EQ(e.table(), c.table);
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}
