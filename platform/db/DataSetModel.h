#pragma once

#include "platform/db/DataSet.h"

#include <QAbstractTableModel>
#include <functional>

namespace db {

// A read-only grid over any data set. Rows are read from the data set in growing pages as the view asks for
// more (canFetchMore/fetchMore), so a grid over a large table reads what it shows; the data set's cursor is
// not moved by reading. The model reloads whenever the data set's rows change.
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
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // The row of the data set's current record, reading further pages until it is found; -1 without one.
    int currentRow();
    // Puts the data set's cursor on a row of the grid; false when the record is gone.
    bool moveTo(int row);
    void reload();

    // Rows of the first page; later pages double up to kMaxPage.
    static constexpr int kFirstPage = 64;
    static constexpr int kMaxPage = 8192;

private:
    DataSet* dataSet_;
    QList<Column> columns_;
    QList<int> fieldOf_;
    QList<DataRow> rows_;
    int nextPage_ = kFirstPage;
    bool atEnd_ = true;
};

}  // namespace db
