/*
 * Turns query results into a scrollable set of rows in memory, and converts values to and from the
 * text shown. QueryDataSet reads forward in pages into rows_, either from a held cursor or, when
 * key_ is set, with statements that restart after the last row read. Moves go through reach(),
 * which fetches until the wanted row is there or complete_ is set, and then moveTo(), which makes
 * it current. Row numbers serve as bookmarks, so while the set is open rows are appended and never
 * reordered. The base class keeps the edit buffer but refuses edits by default, and QueryDataSet
 * refuses them too.
 */
#include "platform/db/DataSet.h"

#include "platform/db/Libpq.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <climits>
#include <utility>

namespace db {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// The server types by oid (pg_type): the few that matter for showing and typing values.
enum : unsigned int {
    kBool = 16, kBytea = 17, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
    kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTime = 1083,
    kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700
};

// Drops the zeros that only show a column's scale: "12.500" gives "12.5" and "3.000" gives "3".
// Text without a point is left alone, or "100" would become "1".
QString numericText(QString s)
{
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s;
}

// Returns the value of the first format that reads the text, or an invalid T when none does; the
// caller turns that into its own error.
template <typename T>
T parsed(const QString& text, const QStringList& formats, T (*parse)(const QString&, const QString&))
{
    for (const QString& f : formats) {
        const T v = parse(text, f);
        if (v.isValid())
            return v;
    }
    return T();
}

// One statement of a keyed page: the rows whose first `from` key terms equal the last key read and whose term
// `from` is null (nulls), or whose terms from `from` to `to` lie beyond the key's, compared as one row.
struct KeyPart {
    int from = 0;
    // Exclusive. A nulls part tests the term `from` alone, so conditionOf does not read this for
    // it.
    int to = 0;
    bool nulls = false;
};

// The parts that read the rows after a key, in turn, in the ascending key order with nulls last: for each term
// from the last to the first, the rows equal to the key before it and beyond it in it, then its nulls where it
// may hold them (nothing sorts after a null but nulls). Trailing terms that hold no null go as one row
// comparison, which an index on the terms reads as one range.
QList<KeyPart> partsAfter(const QVariantList& key, const QList<bool>& nullable)
{
    const int n = static_cast<int>(key.size());
    QList<KeyPart> parts;
    // For a key (a, b, c) of 1, 2, 3 where only b may be null, the parts are: a = 1 and (b, c) >
    // (2, 3); a = 1 and b null; a > 1. Read in that order they continue the sort without a gap or
    // an overlap.
    int i = n - 1;
    if (!key.last().isNull()) {
        int from = n - 1;
        while (from > 0 && !nullable.at(from) && !key.at(from - 1).isNull())
            --from;
        parts.append({from, n, false});
        if (nullable.at(from))
            parts.append({from, from + 1, true});
        i = from - 1;
    }
    for (; i >= 0; --i) {
        // Nothing sorts beyond a null in this term, and the rows equal in it belong to the parts
        // of the later terms.
        if (key.at(i).isNull())
            continue;
        parts.append({i, i + 1, false});
        if (nullable.at(i))
            parts.append({i, i + 1, true});
    }
    return parts;
}

// The condition of a part over the quoted key columns; the key's values are appended to the bound values.
QString conditionOf(const KeyPart& part, const QStringList& columns, const QVariantList& key, QVariantList& values)
{
    // Numbering goes on from the values already in the list: after two parameters of the query
    // itself, the first key value becomes $3.
    const auto param = [&values](const QVariant& v) {
        values.append(v);
        return '$' + QString::number(values.size());
    };
    QStringList terms;
    // A null needs IS NULL, since "= NULL" is never true in SQL and the part would find no rows.
    for (int i = 0; i < part.from; ++i)
        terms.append(key.at(i).isNull() ? columns.at(i) + QStringLiteral(" IS NULL") : columns.at(i) + " = " + param(key.at(i)));
    if (part.nulls) {
        terms.append(columns.at(part.from) + QStringLiteral(" IS NULL"));
    } else {
        QStringList params;
        for (int i = part.from; i < part.to; ++i)
            params.append(param(key.at(i)));
        // A row comparison goes term by term: (a, b) > (1, 2) holds when a > 1, or when a = 1 and
        // b > 2.
        terms.append(QStringLiteral("(%1) > (%2)").arg(columns.mid(part.from, part.to - part.from).join(", "), params.join(", ")));
    }
    return terms.join(QStringLiteral(" AND "));
}

// Up to count rows of a result, which is freed; the first result read names the fields.
QList<QVariantList> takeRows(PGconn* conn, PGresult* res, int count, QList<FieldDef>& fields)
{
    pq::check(conn, res);
    // A result without rows still carries its columns, so the fields are known even when the query
    // finds nothing.
    if (fields.isEmpty()) {
        for (int c = 0; c < PQnfields(res); ++c)
            fields.append({QString::fromUtf8(PQfname(res, c)), fieldKindOf(PQftype(res, c)), false});
    }
    QList<QVariantList> rows = pq::rowsOf(res, count);
    PQclear(res);
    return rows;
}

QDate parseDate(const QString& t, const QString& f) { return QDate::fromString(t, f); }
QTime parseTime(const QString& t, const QString& f) { return QTime::fromString(t, f); }
QDateTime parseDateTime(const QString& t, const QString& f) { return QDateTime::fromString(t, f); }

}  // namespace

FieldKind fieldKindOf(unsigned int typeOid)
{
    switch (typeOid) {
    case kBpchar: return FieldKind::FixedText;
    case kInt2: case kInt4: case kInt8: case kOid: return FieldKind::Integer;
    case kNumeric: return FieldKind::Numeric;
    case kFloat4: case kFloat8: return FieldKind::Float;
    case kBool: return FieldKind::Boolean;
    case kDate: return FieldKind::Date;
    case kTimestamp: case kTimestampTz: return FieldKind::DateTime;
    case kTime: return FieldKind::Time;
    case kBytea: return FieldKind::Binary;
    // Types without a case of their own, varchar and text among them, are shown as the server
    // wrote them.
    default: return FieldKind::Text;
    }
}

QString textOf(const QVariant& value, FieldKind kind)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (kind) {
    // A char(n) value comes padded with spaces to its length: "AB   " is shown as "AB". Only
    // spaces at the end go; leading ones are data.
    case FieldKind::FixedText: {
        QString s = value.toString();
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == ' ')
            --n;
        s.truncate(n);
        return s;
    }
    case FieldKind::Numeric: return numericText(value.toString());
    // Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 shows as 0.3.
    case FieldKind::Float: return QString::number(value.toDouble(), 'g', 15);
    case FieldKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date: {
        // Formatted by hand: the format-string path costs a grid of many rows.
        int year = 0, month = 0, day = 0;
        value.toDate().getDate(&year, &month, &day);
        // The code below writes exactly four year digits. Other years, and invalid dates, whose
        // parts are all 0, take the slower path.
        if (year <= 0 || year > 9999)
            return value.toDate().toString(kDateFormat);
        // For 5 March 2024 the digits are 0 5 / 0 3 / 2 0 2 4. The array has no terminating zero,
        // so its length is passed below.
        const char text[10] = {char('0' + day / 10), char('0' + day % 10), '/', char('0' + month / 10), char('0' + month % 10), '/',
                               char('0' + year / 1000), char('0' + year / 100 % 10), char('0' + year / 10 % 10), char('0' + year % 10)};
        return QString::fromLatin1(text, 10);
    }
    case FieldKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        // A timestamp at midnight is shown as a plain date, which valueOfText reads back as
        // midnight. Seconds are not shown in either case.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(kDateFormat);
        return dt.toString(kDateFormat + " hh:mm");
    }
    case FieldKind::Time: return value.toTime().toString("hh:mm");
    default: return value.toString();
    }
}

// The way back from textOf: empty text is a null, and text that fits no format throws a DbError
// quoting it as typed. Spaces alone are not empty, so for a date or time they are an error.
QVariant valueOfText(const QString& text, FieldKind kind)
{
    if (text.isEmpty())
        return {};
    const QString t = text.trimmed();
    switch (kind) {
    case FieldKind::Date: {
        const QDate d = parsed<QDate>(t, {kDateFormat, "d/M/yyyy"}, parseDate);
        if (!d.isValid())
            throw DbError(QStringLiteral("'%1' não é uma data válida.").arg(text));
        return d;
    }
    case FieldKind::DateTime: {
        // The whole text must fit a format, so each accepted length has its own. A date alone gets
        // the time 00:00.
        const QDateTime dt = parsed<QDateTime>(t, {kDateFormat + " hh:mm:ss", kDateFormat + " hh:mm", kDateFormat}, parseDateTime);
        if (!dt.isValid())
            throw DbError(QStringLiteral("'%1' não é uma data e hora válida.").arg(text));
        return dt;
    }
    case FieldKind::Time: {
        const QTime tm = parsed<QTime>(t, {"hh:mm:ss", "hh:mm", "h:mm"}, parseTime);
        if (!tm.isValid())
            throw DbError(QStringLiteral("'%1' não é uma hora válida.").arg(text));
        return tm;
    }
    // Numbers and booleans also go back as text, untrimmed and unchecked.
    default: return text;
    }
}

int DataSet::fieldIndex(const QString& name) const
{
    // Names match without regard to case, and of two columns with the same name the first is
    // found.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// During an edit the buffer is read, so callers see values not yet posted. An index out of range,
// or a set with no current row, gives an invalid QVariant rather than a failure.
QVariant DataSet::value(int i) const
{
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_.value(i);
    return current_.value(i);
}

QVariant DataSet::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError("Campo não encontrado: " + name);
    return value(i);
}

QString DataSet::text(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError("Campo não encontrado: " + name);
    return text(i);
}

// Reads the rows before the mark, then goes on from the last of them, so the mark's own row opens
// the second half. In a QueryDataSet, mark 10 with 3 before and 5 after gives rows 7 to 9 and 10
// to 14, and rowsBefore is 3, the index of the marked row. When the first half is empty, the
// second starts at the first row of the set.
QList<DataRow> DataSet::readRowsAround(const QVariant& mark, int before, int after, int* rowsBefore)
{
    QList<DataRow> rows = readRowsBefore(mark, before);
    if (rowsBefore)
        *rowsBefore = static_cast<int>(rows.size());
    rows.append(readRows(rows.isEmpty() ? QVariant() : rows.last().bookmark, after));
    return rows;
}

void DataSet::requireOpen() const
{
    if (state_ == State::Inactive)
        throw DbError(QStringLiteral("O conjunto de dados não está aberto."));
}

void DataSet::requireBrowse() const
{
    requireOpen();
    if (state_ != State::Browse)
        throw DbError(QStringLiteral("O registro corrente está em edição."));
}

void DataSet::edit() { throw DbError(QStringLiteral("Este conjunto de dados não permite alterações.")); }

void DataSet::insert() { throw DbError(QStringLiteral("Este conjunto de dados não permite alterações.")); }

void DataSet::setValue(int i, const QVariant& v)
{
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbError(QStringLiteral("O registro corrente não está em edição."));
    // The index must lie inside both lists, as indexing does not extend them. The field counts as
    // modified even when the new value equals the old.
    buffer_[i] = v;
    modified_[i] = true;
}

void DataSet::post() { throw DbError(QStringLiteral("O registro corrente não está em edição.")); }

// setValue leaves current_ untouched, so dropping the buffer is enough to bring the old values
// back. Outside an edit the call does nothing and emits nothing.
void DataSet::cancel()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    state_ = State::Browse;
    buffer_.clear();
    modified_.clear();
    emit currentChanged();
}

void DataSet::remove() { throw DbError(QStringLiteral("Este conjunto de dados não permite alterações.")); }

QueryDataSet::QueryDataSet(Connection& connection, const QString& sql, QObject* parent)
    : DataSet(parent), connection_(connection), sql_(sql)
{
}

QueryDataSet::~QueryDataSet()
{
    try {
        closeCursor();
    } catch (const DbError&) {
        // The connection went first; the server dropped the cursor with its session.
    }
}

// Binding a name again replaces its value. Parameters belong before open(): a keyed set reads them
// anew for each page, so a change in between would mix two queries in one result.
QueryDataSet& QueryDataSet::bind(const QString& name, const QVariant& value)
{
    for (auto& p : params_) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return *this;
        }
    }
    params_.append({name, value});
    return *this;
}

QString QueryDataSet::positionalSql(QVariantList& values) const
{
    QStringList names;
    const QString text = pq::positionalParameters(sql_, names);
    // One value is added per name, in the order the names are returned, to line up with $1, $2 and
    // so on. A name may have been bound with or without its colon; one never bound is sent as
    // null.
    for (const QString& n : names) {
        QVariant v;
        for (const auto& p : params_)
            if (p.first.compare(n, Qt::CaseInsensitive) == 0 || p.first.compare(':' + n, Qt::CaseInsensitive) == 0)
                v = p.second;
        values.append(v);
    }
    return text;
}

void QueryDataSet::declare() const
{
    // Cursor names are shared by the whole session, so a running number keeps two data sets on one
    // connection apart.
    static quint64 counter = 0;
    const QByteArray name = "radeze_qds_" + QByteArray::number(++counter);
    QVariantList values;
    const QString text = positionalSql(values);
    PGconn* conn = pq::connOf(connection_);
    const pq::Params params(values);
    // WITH HOLD: the cursor outlives the statement's transaction, so the grid reads on after it.
    const QByteArray sql = "DECLARE " + name + " NO SCROLL CURSOR WITH HOLD FOR " + text.toUtf8();
    pq::check(conn, PQexecParams(conn, sql.constData(), params.count(), nullptr, params.values(), nullptr, nullptr, 0));
    // Set only once the server has accepted the cursor, so that a failed declaration leaves
    // closeCursor nothing to close.
    cursor_ = name;
}

void QueryDataSet::closeCursor() const
{
    if (cursor_.isEmpty())
        return;
    // The name is cleared before the server is asked, so a CLOSE that fails is not tried again. On
    // a closed connection the cursor is gone with its session.
    const QByteArray name = std::exchange(cursor_, QByteArray());
    if (connection_.isOpen())
        connection_.execute("CLOSE " + QString::fromLatin1(name));
}

void QueryDataSet::fetch(int count) const
{
    const qsizetype before = rows_.size();
    if (key_.isEmpty())
        fetchFromCursor(count);
    else
        fetchByKey(count);
    // A short page means the end. When the rows run out exactly at a page's end, one more fetch is
    // needed: 100 rows read 50 at a time are complete after the third fetch, which brings none.
    complete_ = rows_.size() - before < count;
    if (complete_)
        closeCursor();
}

void QueryDataSet::fetchFromCursor(int count) const
{
    PGconn* conn = pq::connOf(connection_);
    PGresult* res = PQexec(conn, QByteArray("FETCH FORWARD " + QByteArray::number(count) + " FROM " + cursor_).constData());
    if (PQresultStatus(res) == PGRES_FATAL_ERROR && qstrcmp(PQresultErrorField(res, PG_DIAG_SQLSTATE), "34000") == 0) {
        // The transaction that declared the cursor was rolled back, and the cursor with it: declared again and
        // moved past the rows at hand.
        PQclear(res);
        declare();
        // The new cursor stands before its first row: with 200 rows at hand, the move makes the
        // next fetch begin at row 201. The query must give the same order again for the rows to
        // join up.
        if (!rows_.isEmpty())
            connection_.execute(QStringLiteral("MOVE FORWARD %1 FROM %2").arg(rows_.size()).arg(QString::fromLatin1(cursor_)));
        res = PQexec(conn, QByteArray("FETCH FORWARD " + QByteArray::number(count) + " FROM " + cursor_).constData());
    }
    rows_.append(takeRows(conn, res, count, const_cast<QList<FieldDef>&>(fields_)));
}

// Wraps the query as a subselect, sorts it by the key and reads on from the key of the last row
// held, so no cursor stays open between pages. The comparison is strict: rows sharing the whole
// key with that last row would be skipped, so the key must tell rows apart.
void QueryDataSet::fetchByKey(int count) const
{
    PGconn* conn = pq::connOf(connection_);
    QVariantList bound;
    // The line break before the parenthesis keeps it out of a "--" comment that may end the
    // query's text.
    const QString from = QStringLiteral("SELECT * FROM (%1\n) radeze_q").arg(positionalSql(bound));
    QStringList columns;
    QList<bool> nullable;
    for (const KeyField& k : key_) {
        // Unquoted names in the query's text are folded to lower case.
        columns.append(pq::quoteIdent(conn, k.name.toLower()));
        nullable.append(k.nullable);
    }
    // The server's default order is ascending with nulls last, the order partsAfter relies on.
    const QString order = QStringLiteral(" ORDER BY %1 LIMIT ").arg(columns.join(", "));
    auto run = [&](const QString& where, const QVariantList& values, int limit) {
        const pq::Params params(values);
        const QByteArray sql = (from + where + order + QString::number(limit)).toUtf8();
        rows_.append(takeRows(conn, PQexecParams(conn, sql.constData(), params.count(), nullptr, params.values(), nullptr, nullptr, 0),
                              limit, const_cast<QList<FieldDef>&>(fields_)));
    };
    if (rows_.isEmpty()) {
        run({}, bound, count);
        return;
    }
    // The key comes from the fetched row itself, so each key column must be among those the query
    // selects.
    QVariantList key;
    for (const KeyField& k : key_) {
        const int i = fieldIndex(k.name);
        if (i < 0)
            throw DbError("Campo não encontrado: " + k.name);
        key.append(rows_.last().at(i));
    }
    const qsizetype target = rows_.size() + count;
    for (const KeyPart& part : partsAfter(key, nullable)) {
        // Each part starts from a fresh copy, because conditionOf appends its key values and
        // numbers its parameters by the length of the list.
        QVariantList values = bound;
        const QString where = QStringLiteral(" WHERE ") + conditionOf(part, columns, key, values);
        // Each part is asked only for what is still missing: if 50 rows are wanted and the first
        // part brings 20, the next is limited to 30.
        run(where, values, static_cast<int>(target - rows_.size()));
        if (rows_.size() >= target)
            return;
    }
}

bool QueryDataSet::reach(int row) const
{
    // Reads at least a page, or more when the row lies further on, so stepping row by row does not
    // ask the server each time. A negative row fetches nothing and gives false.
    while (row >= rows_.size() && !complete_)
        fetch(std::max(kPage, row + 1 - static_cast<int>(rows_.size())));
    return row >= 0 && row < rows_.size();
}

void QueryDataSet::open()
{
    if (isOpen())
        return;
    // Emptied so that the first page names the fields again and fetchByKey starts without a key.
    fields_.clear();
    rows_.clear();
    complete_ = false;
    try {
        if (key_.isEmpty())
            declare();
        fetch(kPage);
    } catch (const DbError&) {
        closeCursor();
        // The state is still Inactive here, and this keeps reach() from fetching for a set that
        // failed to open.
        complete_ = true;
        throw;
    }
    state_ = State::Browse;
    moveTo(rows_.isEmpty() ? -1 : 0);
    bof_ = true;
    eof_ = rows_.isEmpty();
    emit rowsChanged();
    emit currentChanged();
}

void QueryDataSet::close()
{
    if (!isOpen())
        return;
    state_ = State::Inactive;
    rows_.clear();
    complete_ = true;
    current_.clear();
    pos_ = -1;
    bof_ = eof_ = true;
    // Comes after the set has been emptied, so that an error from the server still finds it
    // inactive.
    closeCursor();
    emit rowsChanged();
    emit currentChanged();
}

int QueryDataSet::recordCount() const
{
    // Counting reads the whole result into memory. One less than INT_MAX, because reach() adds 1
    // to the row and would overflow.
    reach(INT_MAX - 1);
    return static_cast<int>(rows_.size());
}

// The row must already be in rows_, which callers ensure through reach() or the size; -1 stands
// for no current row.
void QueryDataSet::moveTo(int row)
{
    pos_ = row;
    current_ = row >= 0 ? rows_.at(row) : QVariantList();
}

void QueryDataSet::first()
{
    requireBrowse();
    moveTo(rows_.isEmpty() ? -1 : 0);
    bof_ = true;
    eof_ = rows_.isEmpty();
    emit currentChanged();
}

void QueryDataSet::last()
{
    requireBrowse();
    // Going to the end fetches all remaining rows. An empty result gives 0 - 1, the -1 that moveTo
    // takes as no row.
    moveTo(recordCount() - 1);
    eof_ = true;
    bof_ = rows_.isEmpty();
    emit currentChanged();
}

void QueryDataSet::next()
{
    requireBrowse();
    // The end is noticed only by trying to pass it: with three rows, the third next() sets eof_,
    // stays on the last row and emits nothing. A loop that runs until eof_ therefore handles the
    // last row too.
    if (pos_ < 0 || !reach(pos_ + 1)) {
        eof_ = true;
        return;
    }
    moveTo(pos_ + 1);
    bof_ = eof_ = false;
    emit currentChanged();
}

void QueryDataSet::prior()
{
    requireBrowse();
    // Mirrors next(): on the first row the position stays and only bof_ is set.
    if (pos_ <= 0) {
        bof_ = true;
        return;
    }
    moveTo(pos_ - 1);
    bof_ = eof_ = false;
    emit currentChanged();
}

void QueryDataSet::edit() { throw DbError(QStringLiteral("O resultado de uma consulta não pode ser alterado.")); }

void QueryDataSet::insert() { edit(); }

QVariant QueryDataSet::bookmark() const { return pos_ >= 0 ? QVariant(pos_) : QVariant(); }

bool QueryDataSet::gotoBookmark(const QVariant& mark)
{
    requireBrowse();
    bool ok = false;
    const int row = mark.toInt(&ok);
    // A null mark fails the conversion and a row past the end fails reach(); either way the
    // current row stays as it was.
    if (!ok || !reach(row))
        return false;
    moveTo(row);
    bof_ = eof_ = false;
    emit currentChanged();
    return true;
}

QList<DataRow> QueryDataSet::readRows(const QVariant& after, int count)
{
    QList<DataRow> out;
    // A bookmark is a row number, so after 9 with a count of 5 this reads rows 10 to 14, fetching
    // if needed. The current row does not move, and fewer rows come back at the end.
    const int start = after.isNull() ? 0 : after.toInt() + 1;
    reach(start + count - 1);
    for (int r = start; r < rows_.size() && out.size() < count; ++r)
        out.append({rows_.at(r), r});
    return out;
}

QList<DataRow> QueryDataSet::readRowsBefore(const QVariant& before, int count)
{
    QList<DataRow> out;
    // Rows before a mark have been read already, so nothing is fetched. Before 2 with a count of 5
    // gives rows 0 and 1; a null mark gives none.
    const int end = before.isNull() ? 0 : std::min(before.toInt(), static_cast<int>(rows_.size()));
    for (int r = std::max(0, end - count); r < end; ++r)
        out.append({rows_.at(r), r});
    return out;
}

}  // namespace db
