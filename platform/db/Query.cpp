/*
 * Runs statements with named parameters straight through libpq and reads their results. The
 * constructor turns names into numbered positions, bind fills the matching values, and exec or
 * execPrepared sends both and passes the result to keep, which checks and owns it. next and first
 * then move row_, which the value readers depend on. Bound values survive a run, so a statement
 * can run again after rebinding only what changed.
 */
#include "platform/db/Query.h"

#include "platform/db/Libpq.h"

#include <QSqlField>
#include <algorithm>
#include <charconv>

namespace db {

namespace {

// A null string, byte array, date or time binds as an SQL null, as it always has through the Qt driver.
QVariant asBound(const QVariant& v)
{
    // A variant can hold a null string or date without being null itself, so these types are
    // unwrapped and asked; an empty but non-null string stays a value.
    bool nulo = false;
    switch (v.metaType().id()) {
    case QMetaType::QString: nulo = v.toString().isNull(); break;
    case QMetaType::QByteArray: nulo = v.toByteArray().isNull(); break;
    case QMetaType::QDate: nulo = v.toDate().isNull(); break;
    case QMetaType::QTime: nulo = v.toTime().isNull(); break;
    case QMetaType::QDateTime: nulo = v.toDateTime().isNull(); break;
    default: nulo = v.isNull();
    }
    return nulo ? QVariant() : v;
}

}  // namespace

void Query::ClearResult::operator()(pg_result* r) const { PQclear(r); }

// names_ is filled while text_ is being initialised, so it must stay declared before text_ in the
// class.
Query::Query(Connection& c, const QString& sql) : c_(c), text_(pq::positionalParameters(sql, names_))
{
    // A parameter never bound keeps an invalid variant and goes out as an SQL null.
    values_.resize(names_.size());
}

Query::~Query() = default;

Query& Query::bind(const QString& name, const QVariant& value)
{
    const QString bare = name.startsWith(':') ? name.mid(1) : name;
    // A name the statement does not contain is ignored without an error.
    for (qsizetype i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(bare, Qt::CaseInsensitive) == 0)
            values_[i] = asBound(value);
    return *this;
}

Query& Query::exec()
{
    // The old rows are dropped first, so a failed run leaves none of them readable.
    res_.reset();
    PGconn* conn = pq::connOf(c_);
    // params owns the memory its pointers refer to and must outlive the call. The final 0 asks for
    // results as text, which real relies on.
    const pq::Params params(values_);
    return keep(conn, PQexecParams(conn, text_.toUtf8().constData(), params.count(), nullptr, params.values(), nullptr,
                                   nullptr, 0));
}

Query& Query::execPrepared()
{
    res_.reset();
    PGconn* conn = pq::connOf(c_);
    return keep(conn, pq::execPrepared(conn, text_, pq::Params(values_)));
}

Query& Query::keep(pg_conn* conn, pg_result* res)
{
    row_ = -1;
    // check frees a failed result before throwing, so res_ may take ownership only afterwards; the
    // other order would free it twice.
    pq::check(conn, res);
    res_.reset(res);
    return *this;
}

bool Query::next()
{
    const int rows = res_ ? PQntuples(res_.get()) : 0;
    // row_ stops one past the last row, so further calls keep returning false: with 2 rows it goes
    // -1, 0, 1, 2.
    row_ = std::min(row_ + 1, rows);
    return row_ < rows;
}

bool Query::first()
{
    const bool any = res_ && PQntuples(res_.get()) > 0;
    row_ = any ? 0 : -1;
    return any;
}

bool Query::hasCell(int position) const
{
    return res_ && row_ >= 0 && row_ < PQntuples(res_.get()) && position >= 0 && position < PQnfields(res_.get());
}

Value Query::value(int position) const
{
    return hasCell(position) ? Value(pq::valueOf(res_.get(), row_, position)) : Value();
}

std::optional<double> Query::real(int position) const
{
    if (!hasCell(position) || PQgetisnull(res_.get(), row_, position))
        return std::nullopt;
    const char* text = PQgetvalue(res_.get(), row_, position);
    const char* end = text + PQgetlength(res_.get(), row_, position);
    double v = 0;
    const auto [parado, erro] = std::from_chars(text, end, v);
    // The whole cell must be consumed: "12:30" stops after 12 and throws.
    if (erro != std::errc() || parado != end)
        throw DbError(QStringLiteral("O valor \"%1\" não é um número.").arg(QString::fromUtf8(text)));
    return v;
}

Value Query::value(const QString& field) const
{
    // Result names come back in lower case; compare without case.
    for (int i = 0; res_ && i < PQnfields(res_.get()); ++i)
        if (field.compare(QString::fromUtf8(PQfname(res_.get(), i)), Qt::CaseInsensitive) == 0)
            return value(i);
    throw DbError("Campo não encontrado: " + field);
}

int Query::size() const
{
    // A query that finds nothing gives 0, while a command without a row set gives -1.
    return res_ && PQresultStatus(res_.get()) == PGRES_TUPLES_OK ? PQntuples(res_.get()) : -1;
}

int Query::rowsAffected() const { return res_ ? QByteArray(PQcmdTuples(res_.get())).toInt() : -1; }

QSqlRecord Query::record() const
{
    QSqlRecord r;
    if (!res_)
        return r;
    // Off a row, the fields still carry their names and types, but no values.
    const bool onRow = row_ >= 0 && row_ < PQntuples(res_.get());
    for (int i = 0; i < PQnfields(res_.get()); ++i) {
        QSqlField f(QString::fromUtf8(PQfname(res_.get(), i)), pq::metaTypeOf(PQftype(res_.get(), i)));
        if (onRow)
            f.setValue(pq::valueOf(res_.get(), row_, i));
        r.append(f);
    }
    return r;
}

QSqlRecord callFunction(Connection& c, const QString& function, const QList<QPair<QString, QVariant>>& args)
{
    QStringList names;
    for (const auto& a : args)
        names << ':' + a.first;
    // The function and argument names become statement text, while the values are bound. The
    // server matches arguments by position, so args must follow the function's parameter order.
    Query q(c, QStringLiteral("SELECT * FROM %1(%2)").arg(function, names.join(", ")));
    for (const auto& a : args)
        q.bind(a.first, a.second);
    q.exec();
    // No row gives a record without fields.
    return q.first() ? q.record() : QSqlRecord();
}

}  // namespace db
