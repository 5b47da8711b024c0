#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace db {
class Query;
}

namespace report {

// The records a report prints, walked once from the first to the last.
class DataSource {
public:
    virtual ~DataSource() = default;
    // Positions on the first record; false when there is none.
    virtual bool first() = 0;
    virtual bool next() = 0;
    virtual QStringList fieldNames() const = 0;
    // The current record's field; names are matched without regard to case.
    virtual QVariant field(const QString& name) const = 0;
    // The current record's field at its position in fieldNames(): how a report reads each record.
    virtual QVariant value(int column) const { return field(fieldNames().at(column)); }
};

// The rows of an executed query (numeric columns arrive as exact text).
class QuerySource : public DataSource {
public:
    explicit QuerySource(db::Query& query) : query_(query) {}
    bool first() override;
    bool next() override;
    QStringList fieldNames() const override;
    QVariant field(const QString& name) const override;
    QVariant value(int column) const override;

private:
    db::Query& query_;
    // The result's column names, read once: the query's own lookup by name copies the whole row each time.
    mutable QStringList names_;
};

// Rows held in memory, for reports computed by the program and for tests.
class RowsSource : public DataSource {
public:
    RowsSource(QStringList columns, QList<QVariantList> rows) : columns_(std::move(columns)), rows_(std::move(rows)) {}
    bool first() override;
    bool next() override;
    QStringList fieldNames() const override { return columns_; }
    QVariant field(const QString& name) const override;
    QVariant value(int column) const override;

private:
    QStringList columns_;
    QList<QVariantList> rows_;
    qsizetype current_ = -1;
};

}  // namespace report
