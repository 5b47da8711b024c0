#include "platform/db/Query.h"

#include <QSqlError>
#include <QStringList>

namespace db {

Query::Query(Connection& c, const QString& sql) : q_(c.handle()), sql_(sql)
{
    q_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q_.setForwardOnly(false);
    if (!q_.prepare(sql))
        throw errorOf(q_.lastError());
}

Query& Query::bind(const QString& name, const QVariant& value)
{
    q_.bindValue(name.startsWith(':') ? name : ':' + name, value);
    return *this;
}

Query& Query::exec()
{
    if (!q_.exec())
        throw errorOf(q_);
    return *this;
}

Value Query::value(const QString& field) const
{
    // Result names come back in lower case; compare without case.
    const QSqlRecord r = q_.record();
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return Value(q_.value(i));
    throw DbError("Campo não encontrado: " + field);
}

QSqlRecord callFunction(Connection& c, const QString& function, const QList<QPair<QString, QVariant>>& args)
{
    QStringList names;
    for (const auto& a : args)
        names << ':' + a.first;
    Query q(c, QStringLiteral("SELECT * FROM %1(%2)").arg(function, names.join(", ")));
    for (const auto& a : args)
        q.bind(a.first, a.second);
    q.exec();
    if (!q.first())
        return {};
    QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        r.setValue(i, q.raw().value(i));
    return r;
}

}  // namespace db
