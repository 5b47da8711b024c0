#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

struct pg_conn;
struct pg_result;

namespace db {

// One value of a result row, read as the caller needs it. Null reads as empty text, zero or an invalid date.
class Value {
public:
    explicit Value(QVariant v = {}) : v_(std::move(v)) {}
    bool isNull() const { return v_.isNull(); }
    QString asString() const { return v_.isNull() ? QString() : v_.toString(); }
    int asInt() const { return v_.toInt(); }
    qint64 asInt64() const { return v_.toLongLong(); }
    double asFloat() const { return v_.toDouble(); }
    Money asMoney() const { return Money::fromVariant(v_); }
    QDate asDate() const { return v_.toDate(); }
    QDateTime asDateTime() const { return v_.toDateTime(); }
    const QVariant& variant() const { return v_; }

private:
    QVariant v_;
};

// A statement with named parameters (":Nom_Usu"), run on one connection. Numeric columns come back as
// exact text, so money is never rounded on the way. The values travel apart from the text in the one message
// that also runs the statement, so a statement costs a single round trip to the server; each value takes the type
// the statement needs where it stands.
class Query {
public:
    Query(Connection& c, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    Query(Query&&) noexcept = default;

    Query& bind(const QString& name, const QVariant& value);
    Query& bind(const QString& name, Money value) { return bind(name, value.toVariant()); }
    // Runs the statement; throws DbError with the server's message.
    Query& exec();
    // The same, the statement prepared once per server session and kept: for a statement a screen runs often.
    Query& execPrepared();
    // Moves to the next row (the first one after exec) and says whether there is one.
    bool next();
    bool first();
    // Positions on the first row and says whether there is one.
    bool hasRow() { return first(); }
    Value value(const QString& field) const;
    // The value at a position of the current row; a null keeps its column's type.
    Value value(int position) const;
    // A number at a position of the current row read straight from the result, none for null: for the many
    // values of a large result, where building each as a Value costs more than the statement. A text that is no
    // number throws DbError.
    std::optional<double> real(int position) const;
    // The rows of a result, -1 for a statement that returns none.
    int size() const;
    int rowsAffected() const;
    // The result's fields, with the current row's values when positioned on one.
    QSqlRecord record() const;

private:
    bool hasCell(int position) const;
    // Takes a statement's result as the current one, or throws DbError with the server's message.
    Query& keep(pg_conn* conn, pg_result* res);

    struct ClearResult {
        void operator()(pg_result* r) const;
    };

    Connection& c_;
    QStringList names_;
    QString text_;
    QVariantList values_;
    std::unique_ptr<pg_result, ClearResult> res_;
    int row_ = -1;
};

// SELECT ... FROM fn(:a, :b): a server function with output values, whose single row is returned.
QSqlRecord callFunction(Connection& c, const QString& function, const QList<QPair<QString, QVariant>>& args);

}  // namespace db
