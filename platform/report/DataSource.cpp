#include "platform/report/DataSource.h"

#include "platform/db/Query.h"

#include <QSqlRecord>

namespace report {

bool QuerySource::first() { return query_.first(); }

bool QuerySource::next() { return query_.next(); }

QStringList QuerySource::fieldNames() const
{
    if (names_.isEmpty()) {
        const QSqlRecord r = query_.record();
        for (int i = 0; i < r.count(); ++i)
            names_ << r.fieldName(i);
    }
    return names_;
}

QVariant QuerySource::field(const QString& name) const
{
    const QStringList names = fieldNames();
    for (qsizetype column = 0; column < names.size(); ++column)
        if (names.at(column).compare(name, Qt::CaseInsensitive) == 0)
            return value(int(column));
    return query_.value(name).variant();
}

QVariant QuerySource::value(int column) const { return query_.value(column).variant(); }

bool RowsSource::first()
{
    current_ = rows_.isEmpty() ? -1 : 0;
    return current_ == 0;
}

bool RowsSource::next()
{
    if (current_ < 0 || current_ + 1 >= rows_.size())
        return false;
    ++current_;
    return true;
}

QVariant RowsSource::field(const QString& name) const
{
    if (current_ < 0)
        return {};
    for (qsizetype column = 0; column < columns_.size(); ++column)
        if (columns_.at(column).compare(name, Qt::CaseInsensitive) == 0)
            return value(int(column));
    return {};
}

QVariant RowsSource::value(int column) const { return current_ < 0 ? QVariant() : rows_.at(current_).value(column); }

}  // namespace report
