#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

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
// exact text, so money is never rounded on the way.
class Query {
public:
    Query(Connection& c, const QString& sql);

    Query& bind(const QString& name, const QVariant& value);
    Query& bind(const QString& name, Money value) { return bind(name, value.toVariant()); }
    // Runs the statement; throws DbError with the server's message.
    Query& exec();
    bool next() { return q_.next(); }
    bool first() { return q_.first(); }
    // Positions on the first row and says whether there is one.
    bool hasRow() { return q_.first(); }
    Value value(const QString& field) const;
    Value value(int position) const { return Value(q_.value(position)); }
    int size() const { return q_.size(); }
    int rowsAffected() const { return q_.numRowsAffected(); }
    QSqlRecord record() const { return q_.record(); }
    QSqlQuery& raw() { return q_; }

private:
    QSqlQuery q_;
    QString sql_;
};

// SELECT ... FROM fn(:a, :b): a server function with output values, whose single row is returned.
QSqlRecord callFunction(Connection& c, const QString& function, const QList<QPair<QString, QVariant>>& args);

}  // namespace db
