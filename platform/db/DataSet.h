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

// The result of a query with named parameters (":Cod_Pro"), read whole on open; read-only. A paged one reads
// its first page on open and further rows as it is walked or shown (its text must end with an ORDER BY that
// gives every row one place), so a grid over years of rows opens as fast as over none.
class QueryDataSet : public DataSet {
    Q_OBJECT

public:
    QueryDataSet(Connection& connection, const QString& sql, QObject* parent = nullptr);

    void setSql(const QString& sql) { sql_ = sql; }
    const QString& sql() const { return sql_; }
    void setPaginada(bool paginada) { paginada_ = paginada; }
    // Parameters stay bound across reopenings.
    QueryDataSet& bind(const QString& name, const QVariant& value);

    void open() override;
    void close() override;
    bool isEmpty() const override { return rows_.isEmpty(); }
    // The rows read so far (all of them unless paged).
    int recordCount() const { return static_cast<int>(rows_.size()); }
    void first() override;
    void last() override;
    void next() override;
    void prior() override;

    void edit() override;
    void insert() override;

    QVariant bookmark() const override;
    bool gotoBookmark(const QVariant& mark) override;
    QList<DataRow> readRows(const QVariant& after, int count) override;

    static constexpr int kPagina = 64;

private:
    void moveTo(int row);
    // Reads rows until `quantas` are held or the result ends (all of them when not paged); false when fewer exist.
    bool garante(int quantas);

    Connection& connection_;
    QString sql_;
    QList<QPair<QString, QVariant>> params_;
    QList<QVariantList> rows_;
    int pos_ = -1;
    bool paginada_ = false;
    bool fim_ = true;
};

}  // namespace db
