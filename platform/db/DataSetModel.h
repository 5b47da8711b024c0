#pragma once

#include "platform/db/DataSet.h"

#include <QAbstractTableModel>
#include <functional>

namespace db {

// A read-only grid over any data set that holds a window of its rows around the data set's current record, so
// that a grid over a large table reads what it shows. The window grows in pages as the view scrolls: down
// through canFetchMore/fetchMore, up through fetchBefore, which the model asks for itself (queued) when the view
// shows one of the window's first rows; rows put before the window come as rowsInserted at row 0. When the
// current record lies outside the window, currentRow() reads a new window around it. Reading never moves the
// data set's cursor. The model reloads whenever the data set's rows change.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Column {
        Column(QString f, QString t, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter, bool c = false,
               std::function<QString(const QVariant&)> fmt = {})
            : field(std::move(f)), title(std::move(t)), alignment(a), check(c), format(std::move(fmt))
        {
        }
        QString field;
        QString title;
        Qt::Alignment alignment;
        // A check column shows a tick for "S" and none for any other value, without text.
        bool check;
        // The text of a value; by default the data set's own text of the field.
        std::function<QString(const QVariant&)> format;
    };

    DataSetModel(DataSet& dataSet, QList<Column> columns, QObject* parent = nullptr);

    DataSet& dataSet() const { return *dataSet_; }
    const QList<Column>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // DisplayRole is the text the cell shows; EditRole the field's value, which code that needs the figure reads.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    // Rows before the window: whether there are, and reading a page of them.
    bool canFetchBefore() const { return !atStart_; }
    void fetchBefore();

    // The row of the data set's current record, reading a window around it when the record is outside the rows
    // at hand; -1 without one.
    int currentRow();
    // Puts the data set's cursor on a row of the grid; false when the record is gone.
    bool moveTo(int row);
    void reload();

    // Rows of the first page; later pages double up to kMaxPage. A window around a record starts with
    // kRowsBefore rows before it; the rows before the window are read when one of its first kMargin rows shows.
    static constexpr int kFirstPage = 64;
    static constexpr int kMaxPage = 8192;
    static constexpr int kRowsBefore = 32;
    static constexpr int kMargin = 8;

private:
    int rowOf(const QVariant& mark) const;
    // Reads the window around a record (from the first row with a null mark); false when it started at the
    // first row because the data set read nothing before the record.
    bool loadAround(const QVariant& mark);

    DataSet* dataSet_;
    QList<Column> columns_;
    QList<int> fieldOf_;
    QList<DataRow> rows_;
    int nextPage_ = kFirstPage;
    bool atEnd_ = true;
    bool atStart_ = true;
    mutable bool beforeQueued_ = false;
    mutable int lastRow_ = -1;
};

}  // namespace db
