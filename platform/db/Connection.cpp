#include "platform/db/Connection.h"

#include "platform/db/Libpq.h"

#include <QSqlDriver>
#include <QVariant>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlResult>
#include <algorithm>

namespace db {

DbError errorOf(const QSqlError& e)
{
    const QString text = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
    return DbError(text, e.nativeErrorCode());
}

DbError errorOf(const QSqlQuery& q)
{
    // The driver keeps the failed result: it has the constraint and table the error names, which QSqlError drops.
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "pg_result*") == 0) {
        const PGresult* res = *static_cast<PGresult* const*>(h.constData());
        if (res && PQresultStatus(res) == PGRES_FATAL_ERROR) {
            DbError e = pq::errorOf(nullptr, res);
            if (!e.message().isEmpty())
                return e;
        }
    }
    return errorOf(q.lastError());
}


Connection::Connection(const QString& name) : name_(name) {}

Connection::~Connection()
{
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::handle() const { return QSqlDatabase::database(name_, false); }

bool Connection::isOpen() const { return QSqlDatabase::contains(name_) && handle().isOpen(); }

void Connection::open(const ConnectParams& params)
{
    if (isOpen())
        return;
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
    QSqlDatabase d = QSqlDatabase::addDatabase("QPSQL", name_);
    d.setHostName(params.host);
    d.setPort(params.port);
    d.setDatabaseName(params.database);
    d.setUserName(params.user);
    d.setPassword(params.password);
    d.setConnectOptions("connect_timeout=10");
    if (!d.open()) {
        const DbError err = errorOf(d.lastError());
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw err;
    }
    params_ = params;
    inTransaction_ = false;
    // A database cloned from a template does not carry ALTER DATABASE settings, so every session sets them. The
    // data sets read through WITH HOLD cursors, which the server runs to the end when their transaction commits:
    // they are planned for every row, not for the first tenth the server assumes of a cursor.
    execute("SET search_path TO dbo, public; SET cursor_tuple_fraction = 1");
    applyLockTimeout();
}

bool Connection::serverAnswers(const ConnectParams& params)
{
    const QByteArray host = params.host.toUtf8(), port = QByteArray::number(params.port),
                     database = params.database.toUtf8();
    // Asked after a failed connection, which has waited its own time already: a server that is there answers at once.
    const char* const keys[] = {"host", "port", "dbname", "connect_timeout", nullptr};
    const char* const values[] = {host.constData(), port.constData(), database.constData(), "3", nullptr};
    return PQpingParams(keys, values, 0) == PQPING_OK;
}

void Connection::setLockTimeout(int milliseconds)
{
    lockTimeout_ = std::max(0, milliseconds);
    if (isOpen())
        applyLockTimeout();
}

void Connection::applyLockTimeout()
{
    execute(QStringLiteral("SET lock_timeout = %1").arg(lockTimeout_));
}

void Connection::close()
{
    if (!QSqlDatabase::contains(name_))
        return;
    QSqlDatabase d = handle();
    if (d.isOpen())
        d.close();
    inTransaction_ = false;
}

void Connection::execute(const QString& sql)
{
    // Straight to libpq: the Qt driver reads only the first result of a text with several statements, so
    // an error in a later one would pass unnoticed. PQexec stops at the first failing statement.
    PGconn* conn = pq::connOf(*this);
    PGresult* res = PQexec(conn, sql.toUtf8().constData());
    pq::check(conn, res);
    PQclear(res);
}

QSqlRecord Connection::execParams(const QString& sql, const QVariantList& values)
{
    // The Qt driver would write the bound values into the text of an EXECUTE; PQexecParams sends them apart.
    PGconn* conn = pq::connOf(*this);
    const pq::Params params(values);
    PGresult* res = PQexecParams(conn, sql.toUtf8().constData(), params.count(), nullptr, params.values(), nullptr, nullptr, 0);
    pq::check(conn, res);
    QSqlRecord row;
    for (int c = 0; PQntuples(res) > 0 && c < PQnfields(res); ++c) {
        QSqlField field(QString::fromUtf8(PQfname(res, c)), QMetaType(QMetaType::QString));
        if (!PQgetisnull(res, 0, c))
            field.setValue(QString::fromUtf8(PQgetvalue(res, 0, c)));
        row.append(field);
    }
    PQclear(res);
    return row;
}

void Connection::begin()
{
    if (!handle().transaction())
        throw errorOf(handle().lastError());
    inTransaction_ = true;
}

void Connection::commit()
{
    inTransaction_ = false;
    if (!handle().commit())
        throw errorOf(handle().lastError());
}

void Connection::rollback()
{
    inTransaction_ = false;
    handle().rollback();
}

Transaction::~Transaction()
{
    if (!done_)
        c_.rollback();
}

void Transaction::commit()
{
    done_ = true;
    c_.commit();
}

}  // namespace db
