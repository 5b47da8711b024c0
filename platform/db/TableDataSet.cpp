/*
 * Moves a cursor over a PostgreSQL table through a small window of rows, turning each read, search
 * and edit into a statement with bound values. open() has to come first, because it loads the
 * catalogue data from which buildOrder() and the later statements take their names. A keyed read
 * goes from fetch() to read(), which has branches() split the range and branch() write each part,
 * and run() executes the result. setWindow() replaces the rows, the position and the current
 * record together, while its callers set bof_ and eof_ and emit the signals. Without a primary
 * key, rows carry a trailing ctid as their identity.
 */
#include "platform/db/TableDataSet.h"

#include "platform/db/Libpq.h"

#include <QHash>
#include <algorithm>

namespace db {

// What the catalogue says of a table: its quoted name, the columns the connected user may read, and its primary
// key. Kept for the run and the user, as a table's shape does not change while the programs work on it.
struct TableDataSet::Meta {
    // Schema and table, each quoted, ready to be placed in a statement's text.
    QString from;
    // Quoted names, parallel to `fields`: one position means the same column in both.
    QStringList columns;
    QList<FieldDef> fields;
    // Positions in `columns`, in the key's own order. Empty when the table has no primary key,
    // which makes ctid the identity.
    QList<int> primaryKey;
};

// A statement with its values, bound as $1, $2, ... in the order they are added.
struct TableDataSet::Sql {
    QString text;
    QVariantList params;
    // The number is the list's size after the append, so several parts can be written into one Sql
    // without their placeholders clashing. The text and the values must come from the same Sql.
    QString param(const QVariant& v)
    {
        params.append(v);
        return QStringLiteral("$%1").arg(params.size());
    }
};

TableDataSet::TableDataSet(Connection& connection, const QString& tableName, QObject* parent)
    : DataSet(parent), connection_(connection), tableName_(tableName)
{
}

TableDataSet::~TableDataSet() = default;

QList<QVariantList> TableDataSet::run(const Sql& sql, int limit) const
{
    // A key search or a window read then costs the server no parsing and planning.
    PGconn* conn = pq::connOf(connection_);
    PGresult* res = pq::execPrepared(conn, sql.text, pq::Params(sql.params));
    pq::check(conn, res);
    QList<QVariantList> rows = pq::rowsOf(res, limit);
    PQclear(res);
    return rows;
}

// An empty list means that no row came back. A real row is never empty, since open() refuses a
// table without readable columns.
QVariantList TableDataSet::runOne(const Sql& sql) const
{
    const QList<QVariantList> rows = run(sql, 1);
    return rows.isEmpty() ? QVariantList() : rows.first();
}

void TableDataSet::open()
{
    if (isOpen())
        return;
    const ConnectParams& p = connection_.params();
    // The user is part of the key because the columns found depend on that user's privileges. The
    // lower-cased name lets "TbNiveis" and "tbniveis" share one entry.
    const QString cacheKey =
        QStringLiteral("%1:%2/%3/%4/%5").arg(p.host).arg(p.port).arg(p.database, p.user, tableName_.toLower());
    static QHash<QString, std::shared_ptr<const Meta>> cache;
    meta_ = cache.value(cacheKey);
    if (!meta_) {
        Sql sql;
        // Gives one row per readable column. to_regclass returns null for an unknown name, so that
        // case ends in no rows rather than in a server error. array_position tells the column's
        // place in the primary key and is null outside it.
        sql.text = QStringLiteral(
            "SELECT n.nspname, c.relname, a.attname, a.atttypid::int4, a.attnotnull,"
            "       array_position(i.indkey::int2[], a.attnum) "
            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            " AND has_column_privilege(c.oid, a.attnum, 'SELECT') "
            "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary "
            "WHERE c.oid = to_regclass(%1) ORDER BY a.attnum").arg(sql.param(tableName_));
        const QList<QVariantList> rows = run(sql, INT_MAX);
        // Also reached when the table exists but the user may read none of its columns.
        if (rows.isEmpty())
            throw DbError("Tabela não encontrada: " + tableName_);
        PGconn* conn = pq::connOf(connection_);
        auto meta = std::make_shared<Meta>();
        meta->from = pq::quoteIdent(conn, rows.first().at(0).toString()) + '.' + pq::quoteIdent(conn, rows.first().at(1).toString());
        QList<QPair<int, int>> pk;
        for (const QVariantList& r : rows) {
            meta->columns.append(pq::quoteIdent(conn, r.at(2).toString()));
            meta->fields.append({r.at(2).toString(), fieldKindOf(r.at(3).toUInt()), r.at(4).toBool()});
            if (!r.at(5).isNull())
                pk.append({r.at(5).toInt(), static_cast<int>(meta->fields.size()) - 1});
        }
        // The rows came in column order, so the key's order has to be restored. A primary key (b,
        // a) on a table with columns a, b ends as primaryKey = {1, 0}.
        std::sort(pk.begin(), pk.end());
        for (const auto& k : pk)
            meta->primaryKey.append(k.second);
        cache.insert(cacheKey, meta);
        meta_ = meta;
    }
    fields_ = meta_->fields;
    // Done before the state changes, so an unknown index field throws while the data set is still
    // closed.
    buildOrder();
    state_ = State::Browse;
    const QList<QVariantList> rows = fetch({}, false, false, kWindow);
    // The read began at the first row, so the window starts where the table does. Fewer than
    // kWindow rows prove that the end was reached too: 31 rows settle it, while 32 leave it
    // unknown.
    setWindow(rows, rows.isEmpty() ? -1 : 0, true, rows.size() < kWindow);
    bof_ = true;
    eof_ = rows.isEmpty();
    emit rowsChanged();
    emit currentChanged();
}

// An edit in progress is dropped without being posted.
void TableDataSet::close()
{
    if (!isOpen())
        return;
    state_ = State::Inactive;
    setWindow({}, -1, true, true);
    buffer_.clear();
    modified_.clear();
    bof_ = eof_ = true;
    emit rowsChanged();
    emit currentChanged();
}

void TableDataSet::buildOrder()
{
    order_.clear();
    QList<int> positions;
    for (const QString& raw : indexFieldNames_.split(';', Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        const int i = fieldIndex(name);
        if (i < 0)
            throw DbError("Campo não encontrado: " + name);
        positions.append(i);
    }
    if (positions.isEmpty())
        positions = meta_->primaryKey;
    // Counted before the identity is added, so searches and keyFields() see only the fields asked
    // for. With index field A and primary key (B, C), order_ becomes A, B, C and keyCount_ is 1.
    keyCount_ = static_cast<int>(positions.size());
    // The identity closes the order, so that equal index values still have one place each.
    if (meta_->primaryKey.isEmpty()) {
        for (int i : positions)
            order_.append({meta_->columns.at(i), !fields_.at(i).notNull, i});
        // selectList() puts ctid after the last field, hence the place fieldCount().
        order_.append({QStringLiteral("ctid"), false, fieldCount()});
        return;
    }
    for (int i : meta_->primaryKey)
        if (!positions.contains(i))
            positions.append(i);
    for (int i : positions)
        order_.append({meta_->columns.at(i), !fields_.at(i).notNull, i});
}

QString TableDataSet::selectList() const
{
    // ctid goes last so that the fields keep their positions in the row.
    return meta_->columns.join(", ") + (meta_->primaryKey.isEmpty() ? QStringLiteral(", ctid") : QString());
}

QStringList TableDataSet::keyFields() const
{
    QStringList out;
    for (int i = 0; i < keyCount_; ++i)
        out.append(fields_.at(order_.at(i).column).name);
    return out;
}

// On a closed table the names are only stored; open() checks and applies them.
void TableDataSet::setIndexFieldNames(const QString& names)
{
    indexFieldNames_ = names;
    if (!isOpen())
        return;
    buildOrder();
    // current_ holds the whole row, so its key can be taken again under the new order and the
    // cursor stays on the same record.
    if (hasCurrent())
        positionAt(keyOf(current_), false);
    emit rowsChanged();
    emit currentChanged();
}

QVariantList TableDataSet::keyOf(const QVariantList& row) const
{
    QVariantList key;
    key.reserve(order_.size());
    for (const Term& t : order_)
        key.append(row.value(t.column));
    return key;
}

// `from` is the number of leading terms that hold one value in the rows read. For a nullable a and
// a non-null b, from 0 gives "a NULLS FIRST, b", or "a DESC NULLS LAST, b DESC" when descending.
// PostgreSQL's own default is the opposite, so leaving these words out would put nulls on the
// wrong side.
QString TableDataSet::orderFrom(int from, bool nullsExcluded, bool descending) const
{
    QStringList terms;
    for (int i = 0; i < order_.size(); ++i) {
        const Term& t = order_.at(i);
        QString s = t.expr;
        if (descending)
            s += QStringLiteral(" DESC");
        // Nulls are the lowest values, as the key searches expect. The terms before `from` hold one value (or
        // only nulls) in the rows asked for, and a column that cannot be null, or whose nulls the condition
        // leaves out, has no nulls to place: those keep the plain order that an index on the terms serves.
        if (t.nullable && i >= from && !(i == from && nullsExcluded))
            s += descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
        terms.append(s);
    }
    return terms.join(", ");
}

// A null needs IS NULL, because "= NULL" is never true in SQL. Key (2, null) gives "a = $1 AND b
// IS NULL". `count` must not exceed the key's size.
QString TableDataSet::equal(Sql& sql, const QVariantList& key, int count) const
{
    QStringList terms;
    for (int i = 0; i < count; ++i)
        terms.append(key.at(i).isNull() ? QStringLiteral("%1 IS NULL").arg(order_.at(i).expr)
                                        : QStringLiteral("%1 = %2").arg(order_.at(i).expr, sql.param(key.at(i))));
    return terms.join(" AND ");
}

// Writes one SELECT whose first `fixed` terms equal the key's and whose next term is cut as `cut`
// says. Key (2, 3) with fixed 1 and Cut::After gives "a = $1 AND b > $2". The text is returned and
// only the values go into `sql`, so a caller can combine several parts.
QString TableDataSet::branch(Sql& sql, const QVariantList& key, int fixed, Cut cut, bool descending, int limit) const
{
    QStringList where;
    if (fixed > 0)
        where.append(equal(sql, key, fixed));
    int from = fixed;
    bool nullsExcluded = false;
    if (cut != Cut::None && fixed < order_.size()) {
        const QString expr = order_.at(fixed).expr;
        const QString op = descending ? QStringLiteral("<") : QStringLiteral(">");
        const QString orEqual = (cut == Cut::AtOrAfter || cut == Cut::RowsOrEqual) ? QStringLiteral("=") : QString();
        switch (cut) {
        case Cut::IsNull:
            where.append(expr + QStringLiteral(" IS NULL"));
            // The cut term is now null in each row read, so it counts as one more constant term
            // for the order.
            from = fixed + 1;
            break;
        case Cut::NotNull:
            where.append(expr + QStringLiteral(" IS NOT NULL"));
            nullsExcluded = true;
            break;
        case Cut::After:
        case Cut::AtOrAfter:
            where.append(QStringLiteral("%1 %2%3 %4").arg(expr, op, orEqual, sql.param(key.at(fixed))));
            // A comparison is never true for a null, so this condition leaves the nulls out as
            // well.
            nullsExcluded = true;
            break;
        case Cut::Rows:
        case Cut::RowsOrEqual: {
            // A row comparison, which an index on these columns serves directly.
            QStringList cols, params;
            // Row comparison is lexicographic: (b, c) > (2, 3) holds when b > 2, or when b = 2 and
            // c > 3. The loop stops at the key's size, which may be shorter than the order.
            for (int i = fixed; i < key.size(); ++i) {
                cols.append(order_.at(i).expr);
                params.append(sql.param(key.at(i)));
            }
            where.append(QStringLiteral("(%1) %2%3 (%4)").arg(cols.join(", "), op, orEqual, params.join(", ")));
            break;
        }
        case Cut::None: break;
        }
    }
    QString text = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), meta_->from);
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where.join(" AND ");
    return text + QStringLiteral(" ORDER BY %1 LIMIT %2").arg(orderFrom(from, nullsExcluded, descending)).arg(limit);
}

QString TableDataSet::read(Sql& sql, const QVariantList& key, bool strict, bool descending, int limit) const
{
    QStringList parts;
    // branches() calls this in reading order, nearest rows first, so a part's index can serve as
    // its sort number.
    auto part = [&](int fixed, Cut cut) { parts.append(branch(sql, key, fixed, cut, descending, limit)); };
    branches(key, strict, descending, part);
    if (parts.size() == 1)
        return parts.first();
    // The parts in one statement, each read by its index; the part number keeps them in turn.
    for (int i = 0; i < parts.size(); ++i)
        parts[i] = QStringLiteral("(SELECT %1 AS radeze_part, %2)").arg(i).arg(parts.at(i).mid(7));
    return QStringLiteral("SELECT %1 FROM (%2) radeze_parts ORDER BY radeze_part, %3 LIMIT %4")
        .arg(selectList(), parts.join(QStringLiteral(" UNION ALL ")), orderFrom(0, false, descending))
        .arg(limit);
}

// With key (2, 5) on two nullable terms a and b, a strict ascending read gives "a = 2 AND b > 5",
// then "a > 2". The descending one gives "a = 2 AND b < 5", "a = 2 AND b IS NULL", "a < 2", "a IS
// NULL". The order of the calls is the order of the rows.
void TableDataSet::branches(const QVariantList& key, bool strict, bool descending, const std::function<void(int, Cut)>& part) const
{
    // The rows after a key, in key order, are those whose first i terms equal the key's and whose next term lies
    // beyond it, for i from the key's length down to 0. Each such part is one query that an index on the terms
    // serves with a plain order; nulls, the lowest values, are parts of their own (IS NULL / IS NOT NULL), so
    // that no query asks for an order of nulls the index does not have.
    const int n = static_cast<int>(key.size());
    // Whole table: a nullable first term has its nulls first (ascending) or last (descending).
    if (n == 0) {
        if (!order_.first().nullable)
            part(0, Cut::None);
        else if (descending) {
            part(0, Cut::NotNull);
            part(0, Cut::IsNull);
        } else {
            part(0, Cut::IsNull);
            part(0, Cut::NotNull);
        }
        return;
    }
    // The trailing terms that can hold no null, with values given, go as one row comparison.
    int rows = n;
    // For a nullable a, non-null b and c, and key (1, 2, 3), `rows` falls from 3 to 1. That gives
    // "a = 1 AND (b, c) > (2, 3)" as one part and leaves a to the loop below.
    while (rows > 0 && !order_.at(rows - 1).nullable && !key.at(rows - 1).isNull())
        --rows;
    int i = n - 1;
    if (rows < n) {
        part(rows, strict ? Cut::Rows : Cut::RowsOrEqual);
        i = rows - 1;
    }
    for (; i >= 0; --i) {
        // Only the part with the longest prefix may include the key itself. After a row comparison
        // i starts below n - 1, so the equality it already covered is not repeated and no row
        // comes twice.
        const bool orEqual = !strict && i == n - 1;
        const bool nullable = order_.at(i).nullable;
        const bool isNull = key.at(i).isNull();
        if (!descending) {
            // Ascending from a null, the nulls are equal to the key and come first; the values lie
            // beyond them.
            if (isNull && orEqual && nullable) {
                part(i, Cut::IsNull);
                part(i, Cut::NotNull);
            } else if (isNull) {
                // A strict read passes over the nulls. An inclusive one on a term that cannot be
                // null needs no cut, as each value lies above a null.
                part(i, orEqual ? Cut::None : Cut::NotNull);
            } else {
                part(i, orEqual ? Cut::AtOrAfter : Cut::After);
            }
            continue;
        }
        // Descending, nothing lies below a null. A null key value therefore gives no comparison,
        // and its nulls are read only when the key itself is included.
        if (!isNull)
            part(i, orEqual ? Cut::AtOrAfter : Cut::After);
        if (nullable && (!isNull || orEqual))
            part(i, Cut::IsNull);
    }
}

QList<QVariantList> TableDataSet::fetch(const QVariantList& key, bool strict, bool descending, int limit) const
{
    Sql sql;
    sql.text = read(sql, key, strict, descending, limit);
    QList<QVariantList> rows = run(sql, limit);
    // A descending read returns the nearest rows first. Three rows before key 10 arrive as 9, 8, 7
    // and leave as 7, 8, 9, so a window is in key order whichever way it was read.
    if (descending)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// `rows` is taken by value because next() and prior() pass window_ itself. `pos` must be a place
// in `rows`, or -1 when there is no record. bof_ and eof_ are left to the caller.
void TableDataSet::setWindow(QList<QVariantList> rows, int pos, bool atStart, bool atEnd)
{
    window_ = std::move(rows);
    pos_ = pos;
    current_ = pos >= 0 ? window_.at(pos) : QVariantList();
    windowAtStart_ = atStart;
    windowAtEnd_ = atEnd;
}

void TableDataSet::positionAt(const QVariantList& key, bool strictlyAfter)
{
    QList<QVariantList> rows = fetch(key, strictlyAfter, false, kWindow);
    if (!rows.isEmpty()) {
        // Whether rows exist before the first one is not known here, so the start stays open and
        // prior() will look for them.
        setWindow(rows, 0, false, rows.size() < kWindow);
        bof_ = eof_ = false;
        return;
    }
    // Nothing lies at or after the key, so the cursor settles on the last record before it, with
    // eof_ set. On an empty table both flags end up true.
    rows = fetch(key, true, true, kWindow);
    setWindow(rows, static_cast<int>(rows.size()) - 1, rows.size() < kWindow, true);
    bof_ = rows.isEmpty();
    eof_ = true;
}

bool TableDataSet::isEmpty() const { return !hasCurrent(); }

void TableDataSet::first()
{
    requireBrowse();
    const QList<QVariantList> rows = fetch({}, false, false, kWindow);
    setWindow(rows, rows.isEmpty() ? -1 : 0, true, rows.size() < kWindow);
    bof_ = true;
    eof_ = rows.isEmpty();
    emit currentChanged();
}

void TableDataSet::last()
{
    requireBrowse();
    const QList<QVariantList> rows = fetch({}, false, true, kWindow);
    // The rows are in key order, so the last record is the last of the list; an empty list gives
    // position -1.
    setWindow(rows, static_cast<int>(rows.size()) - 1, rows.size() < kWindow, true);
    eof_ = true;
    bof_ = rows.isEmpty();
    emit currentChanged();
}

void TableDataSet::next()
{
    requireBrowse();
    if (!hasCurrent()) {
        eof_ = true;
        return;
    }
    if (pos_ + 1 < window_.size()) {
        setWindow(window_, pos_ + 1, windowAtStart_, windowAtEnd_);
    } else {
        if (windowAtEnd_) {
            eof_ = true;
            return;
        }
        // A strict read from the current key, so the record being left does not come back as the
        // first of the new window.
        const QList<QVariantList> rows = fetch(keyOf(current_), true, false, kWindow);
        if (rows.isEmpty()) {
            // Remembered so that another next() here needs no query. The cursor stays on the last
            // record and only eof_ tells that the move failed.
            windowAtEnd_ = true;
            eof_ = true;
            return;
        }
        setWindow(rows, 0, false, rows.size() < kWindow);
    }
    bof_ = eof_ = false;
    emit currentChanged();
}

void TableDataSet::prior()
{
    requireBrowse();
    if (!hasCurrent()) {
        bof_ = true;
        return;
    }
    if (pos_ > 0) {
        setWindow(window_, pos_ - 1, windowAtStart_, windowAtEnd_);
    } else {
        if (windowAtStart_) {
            bof_ = true;
            return;
        }
        const QList<QVariantList> rows = fetch(keyOf(current_), true, true, kWindow);
        if (rows.isEmpty()) {
            windowAtStart_ = true;
            bof_ = true;
            return;
        }
        // The record just left follows this window, so its end is not the table's end.
        setWindow(rows, static_cast<int>(rows.size()) - 1, rows.size() < kWindow, false);
    }
    bof_ = eof_ = false;
    emit currentChanged();
}

bool TableDataSet::findKey(const QVariantList& values)
{
    requireBrowse();
    // Only the fields asked for can be searched; identity terms added by buildOrder() are not
    // counted.
    if (values.isEmpty() || values.size() > keyCount_)
        throw DbError(QStringLiteral("Chave de busca inválida para a tabela %1.").arg(tableName_));
    Sql sql;
    sql.text = branch(sql, values, static_cast<int>(values.size()), Cut::None, false, 1);
    const QVariantList row = runOne(sql);
    if (row.isEmpty())
        return false;
    // A window of one row with both ends open: the next move in either direction reads the
    // neighbours from the server.
    setWindow({row}, 0, false, false);
    bof_ = eof_ = false;
    emit currentChanged();
    return true;
}

void TableDataSet::findNearest(const QVariantList& values)
{
    requireBrowse();
    if (values.size() > keyCount_)
        throw DbError(QStringLiteral("Chave de busca inválida para a tabela %1.").arg(tableName_));
    QVariantList prefix;
    for (const QVariant& v : values) {
        // The search stops narrowing at the first null: (2, null, 7) looks for the first record at
        // or after (2).
        if (v.isNull())
            break;
        prefix.append(v);
    }
    if (prefix.isEmpty()) {
        first();
        return;
    }
    QList<QVariantList> rows = fetch(prefix, false, false, 1);
    if (!rows.isEmpty()) {
        setWindow(rows, 0, false, false);
        bof_ = eof_ = false;
    } else {
        // Every record lies before the values, so the cursor goes to the last one. A single row is
        // read, and the start is known only if the table is empty.
        rows = fetch({}, false, true, 1);
        setWindow(rows, static_cast<int>(rows.size()) - 1, rows.isEmpty(), true);
        bof_ = rows.isEmpty();
        eof_ = true;
    }
    emit currentChanged();
}

void TableDataSet::refresh()
{
    requireBrowse();
    if (hasCurrent())
        positionAt(keyOf(current_), false);
    else
        first();
    emit rowsChanged();
    emit currentChanged();
}

void TableDataSet::edit()
{
    requireBrowse();
    if (!hasCurrent())
        throw DbError(QStringLiteral("Não há registro corrente para alterar."));
    // The edit works on a copy; current_ keeps the values as read, which post() needs to find the
    // row.
    buffer_ = current_;
    modified_ = QList<bool>(fieldCount(), false);
    state_ = State::Edit;
}

void TableDataSet::insert()
{
    requireBrowse();
    buffer_ = QVariantList(fieldCount());
    modified_ = QList<bool>(fieldCount(), false);
    state_ = State::Insert;
    emit currentChanged();
}

void TableDataSet::appendIdentityMatch(Sql& sql, const QVariantList& row) const
{
    QStringList terms;
    if (meta_->primaryKey.isEmpty()) {
        // ctid is the place of a row version, and an update writes a new version elsewhere. A row
        // changed by another session since it was read is therefore no longer matched.
        terms.append(QStringLiteral("ctid = %1").arg(sql.param(row.value(fieldCount()))));
    } else {
        for (int i : meta_->primaryKey)
            terms.append(QStringLiteral("%1 = %2").arg(meta_->columns.at(i), sql.param(row.at(i))));
    }
    sql.text += QStringLiteral(" WHERE ") + terms.join(" AND ");
}

void TableDataSet::post()
{
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbError(QStringLiteral("O registro corrente não está em edição."));
    QList<int> changed;
    for (int i = 0; i < fieldCount(); ++i)
        if (modified_.at(i))
            changed.append(i);
    Sql sql;
    if (state_ == State::Edit) {
        // Nothing was modified, so the edit ends without a statement.
        if (changed.isEmpty()) {
            cancel();
            return;
        }
        QStringList sets;
        for (int i : changed)
            sets.append(QStringLiteral("%1 = %2").arg(meta_->columns.at(i), sql.param(buffer_.at(i))));
        sql.text = QStringLiteral("UPDATE %1 SET %2").arg(meta_->from, sets.join(", "));
        // Matched by the values as read, not by the buffer, so an edit that changes the primary
        // key still finds its row.
        appendIdentityMatch(sql, current_);
    } else if (changed.isEmpty()) {
        // SQL does not accept an empty column list, so an insert with no field set needs this
        // form.
        sql.text = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(meta_->from);
    } else {
        QStringList cols, params;
        for (int i : changed) {
            cols.append(meta_->columns.at(i));
            params.append(sql.param(buffer_.at(i)));
        }
        sql.text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(meta_->from, cols.join(", "), params.join(", "));
    }
    // Brings back the row as stored, with defaults, trigger changes and the new ctid.
    sql.text += QStringLiteral(" RETURNING ") + selectList();
    const QVariantList row = runOne(sql);
    if (row.isEmpty())
        throw DbError(QStringLiteral("O registro não existe mais: foi alterado ou excluído em outra estação."));
    // Reached only after the statement succeeded; on an exception the state and the buffer remain
    // as they were.
    state_ = State::Browse;
    buffer_.clear();
    modified_.clear();
    // The saved key may belong elsewhere in the order, so the old window is dropped rather than
    // patched.
    setWindow({row}, 0, false, false);
    bof_ = eof_ = false;
    emit rowsChanged();
    emit currentChanged();
}

void TableDataSet::remove()
{
    requireBrowse();
    if (!hasCurrent())
        throw DbError(QStringLiteral("Não há registro corrente para excluir."));
    Sql sql;
    sql.text = QStringLiteral("DELETE FROM %1").arg(meta_->from);
    appendIdentityMatch(sql, current_);
    run(sql, 0);
    // current_ still holds the deleted record, and its key leads to the one that followed, or to
    // the last one before it.
    positionAt(keyOf(current_), true);
    emit rowsChanged();
    emit currentChanged();
}

QVariant TableDataSet::bookmark() const
{
    // A record being inserted has no stored row to mark. During an edit the mark is that of the
    // row as read.
    if (!hasCurrent() || state_ == State::Insert)
        return {};
    return markOf(current_);
}

// The mark holds the terms of the order in use, so marks taken before a change of index fields do
// not fit the new order.
QVariant TableDataSet::markOf(const QVariantList& row) const
{
    // A key of one term (a one-column primary key) is its value: a grid keeps one mark per row.
    return order_.size() == 1 ? row.value(order_.first().column) : QVariant(keyOf(row));
}

QVariantList TableDataSet::keyOfMark(const QVariant& mark) const
{
    // A null mark becomes an empty key, which fetch() reads as the start of the table, or its end
    // when descending.
    if (mark.isNull())
        return {};
    return order_.size() == 1 ? QVariantList{mark} : mark.toList();
}

bool TableDataSet::gotoBookmark(const QVariant& mark)
{
    requireBrowse();
    const QVariantList key = keyOfMark(mark);
    // Turns away a null mark and a key of another length before equal() indexes into it. The
    // cursor does not move when the result is false.
    if (key.size() != order_.size())
        return false;
    Sql sql;
    sql.text = QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1").arg(selectList(), meta_->from, equal(sql, key, static_cast<int>(key.size())));
    const QVariantList row = runOne(sql);
    if (row.isEmpty())
        return false;
    setWindow({row}, 0, false, false);
    bof_ = eof_ = false;
    emit currentChanged();
    return true;
}

QList<DataRow> TableDataSet::readRows(const QVariant& after, int count)
{
    requireOpen();
    return dataRows(fetch(keyOfMark(after), true, false, count));
}

QList<DataRow> TableDataSet::readRowsBefore(const QVariant& before, int count)
{
    requireOpen();
    // Without this, the empty key would make the descending read return the table's last rows.
    if (before.isNull())
        return {};
    return dataRows(fetch(keyOfMark(before), true, true, count));
}

QList<DataRow> TableDataSet::readRowsAround(const QVariant& mark, int before, int after, int* rowsBefore)
{
    requireOpen();
    const QVariantList key = keyOfMark(mark);
    if (key.size() != order_.size())
        return DataSet::readRowsAround(mark, before, after, rowsBefore);
    // Both sides in one statement, told apart by a last column; each side in its own direction.
    Sql sql;
    // The earlier side is strict and the later one inclusive, so the marked row appears once, in
    // the later side. Both bind into one Sql, so the second side's placeholders continue the
    // first's numbering.
    const QString earlier = read(sql, key, true, true, before);
    const QString later = read(sql, key, false, false, after);
    QStringList terms;
    for (int side = 0; side < 2; ++side)
        for (const Term& t : order_)
            terms.append(QStringLiteral("CASE WHEN radeze_side = %1 THEN %2 END%3")
                             .arg(side)
                             .arg(t.expr, side == 0 ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST")));
    sql.text = QStringLiteral("SELECT %1, radeze_side FROM ((SELECT 0 AS radeze_side, * FROM (%2) radeze_a) UNION ALL "
                              "(SELECT 1, * FROM (%3) radeze_b)) radeze_around ORDER BY radeze_side, %4")
                   .arg(selectList(), earlier, later, terms.join(", "));
    QList<QVariantList> rows = run(sql, before + after);
    int n = 0;
    while (n < rows.size() && rows.at(n).last().toInt() == 0)
        ++n;
    // The earlier side came nearest first. Around key 10 with 2 before and 3 after, the rows 9, 8,
    // 10, 11, 12 give n = 2 and become 8, 9, 10, 11, 12.
    std::reverse(rows.begin(), rows.begin() + n);
    // The side number must go before dataRows() compares the row's size with the field count.
    for (QVariantList& r : rows)
        r.removeLast();
    if (rowsBefore)
        *rowsBefore = n;
    return dataRows(rows);
}

QList<DataRow> TableDataSet::dataRows(const QList<QVariantList>& rows) const
{
    QList<DataRow> out;
    out.reserve(rows.size());
    // The mark is taken from the full row, since the ctid it may need is cut from the values
    // handed out.
    for (const QVariantList& r : rows)
        out.append({r.size() == fieldCount() ? r : r.mid(0, fieldCount()), markOf(r)});
    return out;
}

}  // namespace db
