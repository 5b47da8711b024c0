#include "platform/db/Connection.h"

#include <QSqlDriver>
#include <QVariant>
#include <QSqlError>
#include <QSqlField>
#include <libpq-fe.h>

namespace db {

DbError errorOf(const QSqlError& e)
{
    const QString text = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
    return DbError(text, e.nativeErrorCode());
}

namespace {

PGconn* pgConnOf(const Connection& c)
{
    const QVariant h = c.isOpen() ? c.handle().driver()->handle() : QVariant();
    PGconn* conn = (h.isValid() && qstrcmp(h.typeName(), "pg_conn*") == 0) ? *static_cast<PGconn* const*>(h.constData()) : nullptr;
    if (!conn)
        throw DbError("A conexão com o banco de dados não está aberta.");
    return conn;
}

// The server's own message and SQLSTATE of a failed result, which is freed.
[[noreturn]] void throwResultError(PGconn* conn, PGresult* res)
{
    const QString message = QString::fromUtf8(res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : PQerrorMessage(conn));
    const QString state = QString::fromUtf8(res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : "");
    PQclear(res);
    throw DbError(message.isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : message, state);
}

}  // namespace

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
    // A database cloned from a template does not carry ALTER DATABASE settings, so every session sets it.
    execute("SET search_path TO dbo, public");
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
    PGconn* conn = pgConnOf(*this);
    PGresult* res = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(res);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) {
        PQclear(res);
        return;
    }
    throwResultError(conn, res);
}

QSqlRecord Connection::execParams(const QString& sql, const QVariantList& values)
{
    // The Qt driver would write the bound values into the text of an EXECUTE; PQexecParams sends them apart.
    PGconn* conn = pgConnOf(*this);
    QList<QByteArray> texts;
    QList<const char*> pointers;
    texts.reserve(values.size());
    for (const QVariant& v : values)
        texts.append(v.isNull() ? QByteArray() : v.toString().toUtf8());
    for (int i = 0; i < values.size(); ++i)
        pointers.append(values.at(i).isNull() ? nullptr : texts.at(i).constData());
    PGresult* res = PQexecParams(conn, sql.toUtf8().constData(), static_cast<int>(pointers.size()), nullptr,
                                 pointers.constData(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throwResultError(conn, res);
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
