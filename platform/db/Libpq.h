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

// The text with its ":name" parameters turned into $1, $2, ... (one number per name, whatever its case), and
// the names in the order of their numbers. Quoted text, quoted names, comments and "::" casts are left alone.
QString positionalParameters(const QString& sql, QStringList& names);

// Values sent apart from the text, as the server reads them; a null value is an SQL null. They go untyped, so
// the server gives each the type the statement needs there, as it does for a prepared statement's parameters.
class Params {
public:
    explicit Params(const QVariantList& values);
    int count() const { return static_cast<int>(pointers_.size()); }
    const char* const* values() const { return pointers_.isEmpty() ? nullptr : pointers_.constData(); }

private:
    QList<QByteArray> texts_;
    QList<const char*> pointers_;
};

// The Qt type a value of a server type (by oid) reads as; a null value keeps its column's type.
QMetaType metaTypeOf(Oid type);
// One value of a result, of the Qt type its server type reads as (numeric as exact text).
QVariant valueOf(const PGresult* res, int row, int column);

// Up to limit rows of a result, each value of the Qt type its server type reads as (numeric as exact text).
QList<QVariantList> rowsOf(const PGresult* res, int limit);

// Runs a statement prepared once per server session and kept by its text (prepared on first use), so that the
// server neither parses nor plans it again. The caller checks and clears the result.
PGresult* execPrepared(PGconn* conn, const QString& sql, const Params& params);

}  // namespace db::pq
