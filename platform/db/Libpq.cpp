/*
 * Runs statements through libpq on the connection that Qt's PostgreSQL driver holds. A statement's
 * named parameters become $1, $2 and so on, Params turns the values into text, and execPrepared
 * prepares the statement once per session and runs it. Results come back as text and are decoded
 * by column type into QVariants. execPrepared hands back its result without raising an execution
 * error, so the caller passes it to check, which frees it and throws DbError on failure; after
 * success the caller still has to clear it.
 */
#include "platform/db/Libpq.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QTime>
#include <algorithm>

namespace db::pq {

namespace {

QString field(const PGresult* res, int code)
{
    // libpq gives a null pointer for a field the server did not send, which becomes an empty
    // string here.
    return res ? QString::fromUtf8(PQresultErrorField(res, code)) : QString();
}

// The server types by oid (pg_type) that values are read as.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
    kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700
};

// Parameters go out as text without a declared type, so the server infers the type from the
// statement. Dates and times therefore use the ISO order, which does not depend on the user's
// locale.
QByteArray paramText(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? "t" : "f";
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime: return v.toTime().toString("hh:mm:ss.zzz").toUtf8();
    // No offset is sent: the server receives the clock reading the value holds.
    case QMetaType::QDateTime: return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toUtf8();
    // The hex input form of bytea: the bytes 01 and FF go out as \x01ff.
    case QMetaType::QByteArray: return "\\x" + v.toByteArray().toHex();
    default: return v.toString().toUtf8();
    }
}

// A date "yyyy-mm-dd" read without the general parser, which a grid of many rows would feel.
QDate isoDate(const char* t, int length)
{
    // Anything not shaped like a plain date, such as "infinity", goes to the general parser and
    // may come back as an invalid date.
    if (length != 10 || t[4] != '-' || t[7] != '-')
        return QDate::fromString(QString::fromLatin1(t, length), Qt::ISODate);
    auto number = [t](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i)
            n = n * 10 + (t[i] - '0');
        return n;
    };
    return QDate(number(0, 4), number(5, 2), number(8, 2));
}

QVariant decode(const char* text, int length, Oid type)
{
    // This wraps the result's memory without copying it, so it must not outlive the call; the
    // values returned hold data of their own.
    const QByteArray bytes = QByteArray::fromRawData(text, length);
    switch (type) {
    case kBool: return QVariant(length == 1 && text[0] == 't');
    case kInt8: return QVariant(bytes.toLongLong());
    case kInt2: case kInt4: case kOid: return QVariant(bytes.toInt());
    case kFloat4: case kFloat8: return QVariant(bytes.toDouble());
    case kDate: return QVariant(isoDate(text, length));
    default: break;
    }
    // Numeric has no case of its own and leaves as text, which keeps its digits exact where a
    // double would round them.
    const QString s = QString::fromUtf8(text, length);
    switch (type) {
    // The first eight characters drop any fraction: "14:05:09.25" is read as 14:05:09.
    case kTime: return QVariant(QTime::fromString(s.left(8), "hh:mm:ss"));
    case kTimestamp: {
        QString iso = s;
        iso.replace(' ', 'T');
        return QVariant(QDateTime::fromString(iso, Qt::ISODateWithMs));
    }
    case kTimestampTz: {
        QString iso = s;
        iso.replace(' ', 'T');
        // The server shortens whole-hour offsets, so "-03" is completed to "-03:00". In "+05:30"
        // the third character from the end is a colon, and the text stays as it is.
        if (iso.size() > 3 && (iso.at(iso.size() - 3) == '+' || iso.at(iso.size() - 3) == '-'))
            iso += ":00";
        return QVariant(QDateTime::fromString(iso, Qt::ISODateWithMs).toLocalTime());
    }
    // Skips the leading \x before reading the hex digits.
    case kBytea: return QVariant(QByteArray::fromHex(QByteArray(text + 2, qMax(0, length - 2))));
    default: return QVariant(s);
    }
}

// Statements are prepared once per server session and kept by their text. A session is known by its connection
// and its server process, so a reopened connection starts afresh.
struct Prepared {
    // Zero matches no live server process, so the first use of a connection counts as a new
    // session.
    int backend = 0;
    QHash<QString, QByteArray> names;
};

QHash<PGconn*, Prepared>& preparedStatements()
{
    static QHash<PGconn*, Prepared> all;
    return all;
}

QByteArray preparedName(PGconn* conn, const QString& sql, int params)
{
    Prepared& p = preparedStatements()[conn];
    // A new connection may reuse the address of an old one; the process id tells them apart, and
    // the names of the old session are dropped.
    if (p.backend != PQbackendPID(conn)) {
        p.backend = PQbackendPID(conn);
        p.names.clear();
    }
    QByteArray name = p.names.value(sql);
    if (!name.isEmpty())
        return name;
    // Shared by all connections and never reset, so a name is not used twice even after a
    // session's names are forgotten.
    static quint64 counter = 0;
    name = "radeze_ds_" + QByteArray::number(++counter);
    PGresult* res = PQprepare(conn, name.constData(), sql.toUtf8().constData(), params, nullptr);
    // Throws before the insert below, so a statement that failed to prepare is not remembered.
    check(conn, res);
    PQclear(res);
    p.names.insert(sql, name);
    return name;
}

}  // namespace

// Walks the text once, copying everything but the parameters. A name seen again, in whatever case,
// keeps its number: "a = :Cod OR b = :cod" becomes "a = $1 OR b = $1" with one entry in names,
// whose order is the order in which values must be bound.
QString positionalParameters(const QString& sql, QStringList& names)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    // Copies through the end mark, or to the end of the text when the mark is missing, and leaves
    // i after what it copied.
    auto copyUntil = [&](qsizetype& i, const QString& end) {
        const qsizetype stop = sql.indexOf(end, i);
        const qsizetype to = stop < 0 ? n : stop + end.size();
        out += sql.mid(i, to - i);
        i = to;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        const QChar d = i + 1 < n ? sql.at(i + 1) : QChar();
        // A colon inside quotes is not a parameter. A doubled quote, as in 'it''s', closes one run
        // and opens the next, so it passes unchanged.
        if (c == '\'' || c == '"') {
            out += c;
            ++i;
            copyUntil(i, QString(c));
        } else if (c == '-' && d == '-') {
            copyUntil(i, QStringLiteral("\n"));
        } else if (c == '/' && d == '*') {
            copyUntil(i, QStringLiteral("*/"));
        } else if (c == ':' && d == ':') {
            // Both colons of a cast are taken together; otherwise the second one in "x::text"
            // would start a parameter named text.
            out += QStringLiteral("::");
            i += 2;
        } else if (c == ':' && (d.isLetter() || d == '_')) {
            qsizetype j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == '_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            qsizetype k = 0;
            while (k < names.size() && names.at(k).compare(name, Qt::CaseInsensitive) != 0)
                ++k;
            if (k == names.size())
                names.append(name);
            out += '$' + QString::number(k + 1);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

PGconn* connOf(const Connection& c)
{
    const QVariant h = c.isOpen() ? c.handle().driver()->handle() : QVariant();
    // The driver's handle holds a PGconn* by value, so its data is a pointer to that pointer. The
    // type name is checked first, since another driver's handle would be misread by the cast.
    PGconn* conn = (h.isValid() && qstrcmp(h.typeName(), "pg_conn*") == 0) ? *static_cast<PGconn* const*>(h.constData()) : nullptr;
    if (!conn)
        throw DbError("A conexão com o banco de dados não está aberta.");
    return conn;
}

DbError errorOf(PGconn* conn, const PGresult* res)
{
    QString message = field(res, PG_DIAG_MESSAGE_PRIMARY);
    // Without a result, or with one that has no primary message, the connection's last error is
    // used.
    if (message.isEmpty() && conn)
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return DbError(message, field(res, PG_DIAG_SQLSTATE),
                   {field(res, PG_DIAG_CONSTRAINT_NAME), field(res, PG_DIAG_TABLE_NAME), field(res, PG_DIAG_COLUMN_NAME),
                    field(res, PG_DIAG_MESSAGE_DETAIL)});
}

void check(PGconn* conn, PGresult* res)
{
    const ExecStatusType status = PQresultStatus(res);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY)
        return;
    // The error copies its texts out of the result, so it must be built before the result is
    // cleared.
    const DbError error = errorOf(conn, res);
    PQclear(res);
    throw error;
}

QString quoteIdent(PGconn* conn, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    char* quoted = PQescapeIdentifier(conn, utf8.constData(), static_cast<size_t>(utf8.size()));
    if (!quoted)
        throw DbError(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    const QString out = QString::fromUtf8(quoted);
    // The quoted name was allocated by libpq and has to be released by it, after the copy.
    PQfreemem(quoted);
    return out;
}

Params::Params(const QVariantList& values)
{
    texts_.reserve(values.size());
    for (const QVariant& v : values)
        texts_.append(v.isNull() ? QByteArray() : paramText(v));
    // The pointers borrow from texts_, so they last only as long as it does. A null pointer means
    // SQL null, while an empty string keeps a pointer to an empty text.
    for (int i = 0; i < values.size(); ++i)
        pointers_.append(values.at(i).isNull() ? nullptr : texts_.at(i).constData());
}

QMetaType metaTypeOf(Oid type)
{
    switch (type) {
    case kBool: return QMetaType(QMetaType::Bool);
    case kInt8: return QMetaType(QMetaType::LongLong);
    case kInt2: case kInt4: case kOid: return QMetaType(QMetaType::Int);
    case kFloat4: case kFloat8: case kNumeric: return QMetaType(QMetaType::Double);
    case kDate: return QMetaType(QMetaType::QDate);
    case kTime: return QMetaType(QMetaType::QTime);
    case kTimestamp: case kTimestampTz: return QMetaType(QMetaType::QDateTime);
    case kBytea: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType(QMetaType::QString);
    }
}

QVariant valueOf(const PGresult* res, int row, int column)
{
    const Oid type = PQftype(res, column);
    // A null here still carries its column's type, unlike the nulls of rowsOf, which are plain
    // empty QVariants.
    if (PQgetisnull(res, row, column))
        return QVariant(metaTypeOf(type));
    return decode(PQgetvalue(res, row, column), PQgetlength(res, row, column), type);
}

QList<QVariantList> rowsOf(const PGresult* res, int limit)
{
    QList<QVariantList> rows;
    const int n = std::min(PQntuples(res), limit);
    const int cols = PQnfields(res);
    QList<Oid> types;
    // Types belong to columns, so they are looked up once rather than for each cell.
    for (int c = 0; c < cols; ++c)
        types.append(PQftype(res, c));
    rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        QVariantList row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c)
            row.append(PQgetisnull(res, r, c) ? QVariant() : decode(PQgetvalue(res, r, c), PQgetlength(res, r, c), types.at(c)));
        rows.append(std::move(row));
    }
    return rows;
}

PGresult* execPrepared(PGconn* conn, const QString& sql, const Params& params)
{
    for (int attempt = 0;; ++attempt) {
        const QByteArray name = preparedName(conn, sql, params.count());
        PGresult* res = PQexecPrepared(conn, name.constData(), params.count(), params.values(), nullptr, nullptr, 0);
        // A statement the server no longer knows (its session was replaced) is prepared again once.
        if (attempt > 0 || PQresultStatus(res) != PGRES_FATAL_ERROR ||
            qstrcmp(PQresultErrorField(res, PG_DIAG_SQLSTATE), "26000") != 0)
            return res;
        PQclear(res);
        // Forgets all of the connection's statements, since a replaced session lost them together;
        // the next pass prepares this one again. Whatever the second attempt returns goes to the
        // caller.
        preparedStatements().remove(conn);
    }
}

}  // namespace db::pq
