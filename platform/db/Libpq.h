#pragma once

// The few libpq calls the data layer makes itself, where the Qt driver would read a whole result or write bound
// values into the statement's text. Internal to platform/db.

#include "platform/db/Connection.h"

#include <QList>
#include <QVariant>
#include <libpq-fe.h>

namespace db::pq {

// The open libpq connection of a connection; throws DbError when it is closed.
PGconn* connOf(const Connection& c);

// The server's message, SQLSTATE and fields of a failed result (or the connection's message without one).
DbError errorOf(PGconn* conn, const PGresult* res);
// Frees the result and throws unless it is a success.
void check(PGconn* conn, PGresult* res);

QString quoteIdent(PGconn* conn, const QString& name);

// Values sent apart from the text, as the server reads them; a null value is an SQL null.
class Params {
public:
    explicit Params(const QVariantList& values);
    int count() const { return static_cast<int>(pointers_.size()); }
    const char* const* values() const { return pointers_.isEmpty() ? nullptr : pointers_.constData(); }

private:
    QList<QByteArray> texts_;
    QList<const char*> pointers_;
};

// Up to limit rows of a result, each value of the Qt type its server type reads as (numeric as exact text).
QList<QVariantList> rowsOf(const PGresult* res, int limit);

}  // namespace db::pq
