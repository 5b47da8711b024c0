/*
 * Keeps a window of the data set's rows in rows_ and serves a grid from it. reload ties the
 * columns to field positions and loads the window; after that data answers from memory alone.
 * fetchMore adds pages at the bottom and fetchBefore at the top, each starting from the bookmark
 * of the outermost row held. Bookmarks also link the grid to the cursor: currentRow looks for the
 * current record's bookmark and moveTo sends a row's bookmark back. Whatever changes rows_ must
 * stand between the matching begin and end calls of the Qt model.
 */
#include "platform/db/DataSetModel.h"

#include "platform/db/Numeros.h"

#include <cmath>

namespace db {

namespace {

// A number of a column no screen gave a form of its own: its digits as stored with the program's separators, the
// thousands grouped and two decimals at least when it has decimals ("1.020,60", "5,50", "0,1234", "3").
QString numeroNaGrade(const QVariant& valor)
{
    const bool flutuante = valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float;
    // A floating value is judged by its fraction and other values by a point in their text, so a
    // double 3.0 takes the whole form while the text "3.00" takes the one with decimals.
    const bool decimais = flutuante ? std::trunc(valor.toDouble()) != valor.toDouble() : valor.toString().contains(QLatin1Char('.'));
    return formatNumber(valor, decimais ? QStringLiteral("#,##0.00##########") : QStringLiteral("#,##0"));
}

}  // namespace

DataSetModel::DataSetModel(DataSet& dataSet, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(&dataSet), columns_(std::move(columns))
{
    // The data set is held by pointer and must outlive the model's use of it. A closed one is
    // accepted: the grid stays empty until rowsChanged brings a reload.
    connect(dataSet_, &DataSet::rowsChanged, this, &DataSetModel::reload);
    reload();
}

void DataSetModel::reload()
{
    beginResetModel();
    fieldOf_.clear();
    for (const Column& c : columns_)
        fieldOf_.append(dataSet_->isOpen() ? dataSet_->fieldIndex(c.field) : -1);
    // The window is read around the current record, so a reload does not send the grid back to the
    // first row.
    loadAround(dataSet_->isOpen() ? dataSet_->bookmark() : QVariant());
    endResetModel();
}

bool DataSetModel::loadAround(const QVariant& mark)
{
    // Rows are replaced here without row signals, so callers wrap this in a model reset.
    rows_.clear();
    nextPage_ = kFirstPage;
    atStart_ = true;
    atEnd_ = !dataSet_->isOpen();
    if (atEnd_)
        return true;
    int before = 0;
    rows_ = mark.isNull() ? dataSet_->readRows({}, nextPage_) : dataSet_->readRowsAround(mark, kRowsBefore, nextPage_, &before);
    // A side that returns fewer rows than asked has reached its end. With 10 rows before the mark
    // and 40 in all, 30 lie from the mark on: 10 < 32 and 30 < 64, so both ends are known.
    atStart_ = before < kRowsBefore;
    atEnd_ = rows_.size() - before < nextPage_;
    nextPage_ = std::min(nextPage_ * 2, kMaxPage);
    // The marked record follows the rows before it, so its index equals their count.
    lastRow_ = before;
    return before > 0;
}

int DataSetModel::rowOf(const QVariant& mark) const
{
    // A navigator moves one row at a time: the rows beside the last one found come first.
    const int n = static_cast<int>(rows_.size());
    // lastRow_ is only a hint: it is checked against the range and the bookmark, and a stale one
    // costs just the full scan below.
    for (int r : {lastRow_, lastRow_ + 1, lastRow_ - 1})
        if (r >= 0 && r < n && rows_.at(r).bookmark == mark)
            return lastRow_ = r;
    for (int r = 0; r < n; ++r)
        if (rows_.at(r).bookmark == mark)
            return lastRow_ = r;
    return -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (index.row() < kMargin && !atStart_ && !beforeQueued_) {
        beforeQueued_ = true;
        // Queued because rows must not be inserted while the view is still reading cells; the flag
        // keeps the other cells of the same paint from queuing more calls.
        QMetaObject::invokeMethod(const_cast<DataSetModel*>(this), &DataSetModel::fetchBefore, Qt::QueuedConnection);
    }
    const Column& c = columns_.at(index.column());
    const int f = fieldOf_.at(index.column());
    const QVariant v = f >= 0 ? rows_.at(index.row()).values.value(f) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        if (c.check)
            return {};
        // The column's own format comes before the field test, so it also receives the null value
        // of a column whose field was not found.
        if (c.format)
            return c.format(v);
        if (f < 0)
            return QString();
        if (const FieldKind kind = dataSet_->field(f).kind; kind == FieldKind::Numeric || kind == FieldKind::Float)
            return numeroNaGrade(v);
        return textOf(v, dataSet_->field(f).kind);
    case Qt::EditRole:
        return v;
    case Qt::CheckStateRole:
        if (!c.check)
            return {};
        return v.toString().trimmed() == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // A title's "~" is where it breaks onto its next line.
    if (role == Qt::DisplayRole)
        return QString(columns_.at(section).title).replace(QLatin1Char('~'), QLatin1Char('\n'));
    return {};
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !atEnd_; }

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || atEnd_)
        return;
    // An empty window has no last bookmark, and the null one reads from the first row.
    const QVariant after = rows_.isEmpty() ? QVariant() : rows_.last().bookmark;
    QList<DataRow> more = dataSet_->readRows(after, nextPage_);
    atEnd_ = more.size() < nextPage_;
    nextPage_ = std::min(nextPage_ * 2, kMaxPage);
    if (more.isEmpty())
        return;
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
    rows_.append(std::move(more));
    endInsertRows();
}

void DataSetModel::fetchBefore()
{
    // Cleared before the early return, so a call that finds nothing to do does not block later
    // ones.
    beforeQueued_ = false;
    if (atStart_ || rows_.isEmpty())
        return;
    QList<DataRow> more = dataSet_->readRowsBefore(rows_.first().bookmark, kFirstPage);
    atStart_ = more.size() < kFirstPage;
    if (more.isEmpty())
        return;
    beginInsertRows({}, 0, static_cast<int>(more.size()) - 1);
    // The known row moves down with the rows put above it: 5 becomes 69 after a page of 64.
    lastRow_ += static_cast<int>(more.size());
    more.append(std::move(rows_));
    rows_ = std::move(more);
    endInsertRows();
}

int DataSetModel::currentRow()
{
    const QVariant mark = dataSet_->bookmark();
    if (mark.isNull())
        return -1;
    int row = rowOf(mark);
    if (row >= 0)
        return row;
    beginResetModel();
    const bool readBefore = loadAround(mark);
    endResetModel();
    row = rowOf(mark);
    // A data set that cannot read backwards is read on from its first row until the record shows.
    while (row < 0 && !readBefore && !atEnd_) {
        // Only the rows added by this fetch are searched, as the earlier ones have already been
        // compared.
        const int from = static_cast<int>(rows_.size());
        fetchMore();
        for (int r = from; r < rows_.size() && row < 0; ++r)
            if (rows_.at(r).bookmark == mark)
                row = r;
    }
    return row;
}

bool DataSetModel::moveTo(int row)
{
    if (row < 0 || row >= rows_.size())
        return false;
    return dataSet_->gotoBookmark(rows_.at(row).bookmark);
}

}  // namespace db
