#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace db {

// What a column holds, as far as showing and typing it goes. Fixed text (char(n)) comes back padded by the
// server and is shown without the padding; numeric comes back as exact text.
enum class FieldKind { Text, FixedText, Integer, Numeric, Float, Boolean, Date, DateTime, Time, Binary };

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Text;
    bool notNull = false;
};

// The kind of a server type (its oid).
FieldKind fieldKindOf(unsigned int typeOid);
// A value as the screens show it: dates "dd/MM/yyyy", times "hh:mm", numbers with "." and without trailing
// zeros, fixed text without its padding; null is empty.
QString textOf(const QVariant& value, FieldKind kind);
// The value of a typed text for a column of that kind (dates "dd/MM/yyyy"); empty text is null. Texts the
// kind cannot take are passed on as typed, so that the server refuses them with its own message.
QVariant valueOfText(const QString& text, FieldKind kind);

// One row as a grid reads it, with the bookmark that puts the data set's cursor on it.
struct DataRow {
    QVariantList values;
    QVariant bookmark;
};

}  // namespace db

// Moved in memory as bytes when a grid's rows grow (both members are relocatable).
Q_DECLARE_TYPEINFO(db::DataRow, Q_RELOCATABLE_TYPE);

namespace db {

// The records of a table or a query behind a cursor: first/next/prior/last with the begin and end flags of the
// classic data sets, fields by position and by name, edit/insert/post/cancel/delete where the data set can
// write, and signals that keep grids and bound screens in step.
class DataSet : public QObject {
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    using QObject::QObject;

    virtual void open() = 0;
    virtual void close() = 0;
    // Reads the data again from the server (a query keeps its bound parameters).
    void reopen()
    {
        close();
        open();
    }
    bool isOpen() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const FieldDef& field(int i) const { return fields_.at(i); }
    // Position of a field by name, compared without case; -1 when there is none.
    int fieldIndex(const QString& name) const;

    virtual bool isEmpty() const = 0;
    // Begin: after first() or a prior() that could not move. End: after last() or a next() that could not move.
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    virtual void first() = 0;
    virtual void last() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;

    // The current record (the edit buffer while editing or inserting); null without a current record.
    QVariant value(int i) const;
    QVariant value(const QString& name) const;
    QString text(int i) const { return textOf(value(i), fields_.at(i).kind); }
    QString text(const QString& name) const;

    // Editing. A data set that cannot write throws DbError from edit() and insert().
    virtual void edit();
    virtual void insert();
    void setValue(int i, const QVariant& v);
    void setText(int i, const QString& t) { setValue(i, valueOfText(t, fields_.at(i).kind)); }
    virtual void post();
    virtual void cancel();
    virtual void remove();

    // Bookmarks: an opaque mark of the current record, and the way back to it (false when it is gone).
    virtual QVariant bookmark() const = 0;
    virtual bool gotoBookmark(const QVariant& mark) = 0;
    // Up to count rows after the row of a bookmark (from the first row with a null bookmark), in the data
    // set's order, without moving the cursor. Grids read through this.
    virtual QList<DataRow> readRows(const QVariant& after, int count) = 0;
    // Up to count rows before the row of a bookmark, in the data set's order (the nearest last). A data set
    // that cannot read backwards returns none, and its grids read from the first row.
    virtual QList<DataRow> readRowsBefore(const QVariant& before, int count)
    {
        Q_UNUSED(before);
        Q_UNUSED(count);
        return {};
    }
    // Up to `before` rows before the row of a bookmark and up to `after` rows from it on (itself first, when it
    // still exists), in the data set's order; rowsBefore receives how many came before it.
    virtual QList<DataRow> readRowsAround(const QVariant& mark, int before, int after, int* rowsBefore);

signals:
    // The cursor moved to another record, or the current record's values changed.
    void currentChanged();
    // Rows were written or deleted, or the data set was opened, closed or re-read: views reload.
    void rowsChanged();

protected:
    void requireOpen() const;
    void requireBrowse() const;
    bool hasCurrent() const { return !current_.isEmpty(); }

    QList<FieldDef> fields_;
    QVariantList current_;
    QVariantList buffer_;
    QList<bool> modified_;
    State state_ = State::Inactive;
    bool bof_ = true;
    bool eof_ = true;
};

// The result of a query with named parameters (":Cod_Pro"); read-only. Rows are fetched in pages as the cursor
// or a grid reaches them, through a server cursor that lives from open() until the last row is read or the data
// set is closed (it outlives transactions: a rolled-back one only makes it be declared again). The server keeps
// such a cursor's whole result when the statement that declared it ends, so a large result costs its whole
// reading on open: a data set with a key reads each page by the key instead, and costs what it shows.
//
//     QueryDataSet q(conn, "SELECT Num_BCX, Nom_Usu FROM TbBCX B JOIN TbUsuarios U ... WHERE B.Sgl_Uni = :SGLUNI");
//     q.setKey({{"Num_BCX"}});   // pages: ... WHERE (Num_BCX) > (last read) ORDER BY Num_BCX LIMIT n
class QueryDataSet : public DataSet {
    Q_OBJECT

public:
    QueryDataSet(Connection& connection, const QString& sql, QObject* parent = nullptr);
    ~QueryDataSet() override;

    void setSql(const QString& sql) { sql_ = sql; }
    const QString& sql() const { return sql_; }

    // A column of the result that orders the pages, and whether it may be null.
    struct KeyField {
        QString name;
        bool nullable = false;
    };
    // Read by key: the rows in the ascending order of these columns (nulls last, as the server's indexes keep
    // them), which must be total, each page those after the last row read. The query's own ORDER BY gives way.
    // The names are the result's own, unquoted. Empty (the default): the server cursor.
    void setKey(QList<KeyField> key) { key_ = std::move(key); }
    // Parameters stay bound across reopenings.
    QueryDataSet& bind(const QString& name, const QVariant& value);

    void open() override;
    void close() override;
    bool isEmpty() const override { return rows_.isEmpty(); }
    // Reads the rest of the result to count it.
    int recordCount() const;
    void first() override;
    void last() override;
    void next() override;
    void prior() override;

    void edit() override;
    void insert() override;

    QVariant bookmark() const override;
    bool gotoBookmark(const QVariant& mark) override;
    QList<DataRow> readRows(const QVariant& after, int count) override;
    QList<DataRow> readRowsBefore(const QVariant& before, int count) override;

    // Rows fetched on open, and at least per later fetch.
    static constexpr int kPage = 64;

private:
    void moveTo(int row);
    // Fetches until the row is at hand or the result ends; whether the row exists.
    bool reach(int row) const;
    void fetch(int count) const;
    void fetchFromCursor(int count) const;
    void fetchByKey(int count) const;
    // The query's text with $1, $2, ... and the values bound to them.
    QString positionalSql(QVariantList& values) const;
    void declare() const;
    void closeCursor() const;

    Connection& connection_;
    QString sql_;
    QList<QPair<QString, QVariant>> params_;
    QList<KeyField> key_;
    // The rows fetched so far, from the first; the cursor stands after the last of them.
    mutable QList<QVariantList> rows_;
    mutable bool complete_ = true;
    mutable QByteArray cursor_;
    int pos_ = -1;
};

}  // namespace db
