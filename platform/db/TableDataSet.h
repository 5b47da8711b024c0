#pragma once

#include "platform/db/DataSet.h"

#include <functional>
#include <memory>

namespace db {

// A table in the order of its index fields (or of its primary key), read in windows of rows so that a table
// of any size opens, searches and scrolls without being read whole: each move beyond the rows at hand reads
// the next window after (or before) the current key. Fields are the columns the user may read, in the table's
// column order. Each data set keeps its own cursor: two data sets on one table move independently.
//
//     TableDataSet t(conn, "TbNiveis");
//     t.setIndexFieldNames("Cod_Cur;Num_Niv");
//     t.open();                                  // on the first record
//     if (t.findKey({2, 3})) { t.edit(); t.setText(6, "B2"); t.post(); }
//
// Table and field names come from code; they are matched against the catalogue and quoted. Values are always
// bound.
class TableDataSet : public DataSet {
    Q_OBJECT

public:
    TableDataSet(Connection& connection, const QString& tableName, QObject* parent = nullptr);
    ~TableDataSet() override;

    const QString& tableName() const { return tableName_; }
    Connection& connection() const { return connection_; }

    // Fields separated by ";". Empty: the primary key. Changing it on an open table keeps the current record.
    void setIndexFieldNames(const QString& names);
    const QString& indexFieldNames() const { return indexFieldNames_; }
    // The fields of the order in use: the index fields, or else the primary key.
    QStringList keyFields() const;

    void open() override;
    void close() override;
    bool isEmpty() const override;
    void first() override;
    void last() override;
    void next() override;
    void prior() override;

    // Exact search: the first record whose leading key fields equal the values (a null value matches a null
    // field); fields after the values given are not compared. False (cursor unchanged) when there is none.
    bool findKey(const QVariantList& values);
    // Nearest search: the first record at or after the values in key order (a null value and the values after
    // it do not narrow the search, as nulls sort first). At the end when every record is before them.
    void findNearest(const QVariantList& values);
    // Reads the current record again (or the nearest one when it is gone).
    void refresh();

    void edit() override;
    void insert() override;
    void post() override;
    void remove() override;

    QVariant bookmark() const override;
    bool gotoBookmark(const QVariant& mark) override;
    QList<DataRow> readRows(const QVariant& after, int count) override;
    QList<DataRow> readRowsBefore(const QVariant& before, int count) override;
    QList<DataRow> readRowsAround(const QVariant& mark, int before, int after, int* rowsBefore) override;

    // Rows read per window when the cursor walks past the rows at hand.
    static constexpr int kWindow = 32;

private:
    struct Meta;
    struct Sql;
    // One column of the order: its quoted name, whether it may be null, and its place in a row.
    struct Term {
        QString expr;
        bool nullable = false;
        int column = 0;
    };

    // How one part of a read cuts the term after the fixed ones: not at all, to its nulls, to its values, or
    // beyond (or at) the key's value of that term or of the terms from it on.
    enum class Cut { None, IsNull, NotNull, After, AtOrAfter, Rows, RowsOrEqual };

    void buildOrder();
    QVariantList keyOf(const QVariantList& row) const;
    // The bookmark of a row, and the key of a bookmark.
    QVariant markOf(const QVariantList& row) const;
    QVariantList keyOfMark(const QVariant& mark) const;
    QString orderFrom(int from, bool nullsExcluded, bool descending) const;
    // Rows in key order after a key (or before it, in reverse order; strictly or not), from the start (end) with
    // an empty key; returned in key order.
    QList<QVariantList> fetch(const QVariantList& key, bool strict, bool descending, int limit) const;
    QString read(Sql& sql, const QVariantList& key, bool strict, bool descending, int limit) const;
    void branches(const QVariantList& key, bool strict, bool descending, const std::function<void(int, Cut)>& part) const;
    QString branch(Sql& sql, const QVariantList& key, int fixed, Cut cut, bool descending, int limit) const;
    QString equal(Sql& sql, const QVariantList& key, int count) const;
    QList<DataRow> dataRows(const QList<QVariantList>& rows) const;
    QList<QVariantList> run(const Sql& sql, int limit) const;
    QVariantList runOne(const Sql& sql) const;
    void setWindow(QList<QVariantList> rows, int pos, bool atStart, bool atEnd);
    void positionAt(const QVariantList& key, bool strictlyAfter);
    void appendIdentityMatch(Sql& sql, const QVariantList& row) const;
    QString selectList() const;

    Connection& connection_;
    QString tableName_;
    QString indexFieldNames_;
    std::shared_ptr<const Meta> meta_;
    QList<Term> order_;
    int keyCount_ = 0;
    QList<QVariantList> window_;
    int pos_ = -1;
    bool windowAtStart_ = true;
    bool windowAtEnd_ = true;
};

}  // namespace db
