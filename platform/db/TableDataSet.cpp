#include "platform/db/TableDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QTime>
#include <algorithm>
#include <libpq-fe.h>

namespace db {

// What the catalogue says of a table: its quoted name, columns and primary key. Kept for the run, as
// a table's shape does not change while the programs work on it.
struct TableDataSet::Meta {
    QString from;
    QStringList columns;
    QList<FieldDef> fields;
    QList<int> primaryKey;
};

// A statement with its values, bound as $1, $2, ... in the order they are added.
struct TableDataSet::Sql {
    QString text;
    QVariantList params;
    QString param(const QVariant& v)
    {
        params.append(v);
        return QStringLiteral("$%1").arg(params.size());
    }
};

namespace {

PGconn* pgconnOf(const Connection& c)
{
    const QVariant h = c.handle().isValid() ? c.handle().driver()->handle() : QVariant();
    PGconn* conn = (h.isValid() && qstrcmp(h.typeName(), "pg_conn*") == 0) ? *static_cast<PGconn* const*>(h.constData()) : nullptr;
    if (!conn || !c.isOpen())
        throw DbError("A conexão com o banco de dados não está aberta.");
    return conn;
}

QString quoteIdent(PGconn* conn, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    char* quoted = PQescapeIdentifier(conn, utf8.constData(), static_cast<size_t>(utf8.size()));
    if (!quoted)
        throw DbError(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    const QString out = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return out;
}

QByteArray paramText(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? "t" : "f";
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime: return v.toTime().toString("hh:mm:ss.zzz").toUtf8();
    case QMetaType::QDateTime: return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toUtf8();
    case QMetaType::Double: case QMetaType::Float: return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QByteArray: return "\\x" + v.toByteArray().toHex();
    default: return v.toString().toUtf8();
    }
}

QVariant decode(const char* text, int length, Oid type)
{
    const QString s = QString::fromUtf8(text, length);
    switch (type) {
    case 16: return QVariant(s == QLatin1String("t"));
    case 20: return QVariant(s.toLongLong());
    case 21: case 23: case 26: return QVariant(s.toInt());
    case 700: case 701: return QVariant(s.toDouble());
    case 1082: return QVariant(QDate::fromString(s, Qt::ISODate));
    case 1083: return QVariant(QTime::fromString(s.left(8), "hh:mm:ss"));
    case 1114: {
        QString iso = s;
        iso.replace(' ', 'T');
        return QVariant(QDateTime::fromString(iso, Qt::ISODateWithMs));
    }
    case 1184: {
        QString iso = s;
        iso.replace(' ', 'T');
        if (iso.size() > 3 && (iso.at(iso.size() - 3) == '+' || iso.at(iso.size() - 3) == '-'))
            iso += ":00";
        return QVariant(QDateTime::fromString(iso, Qt::ISODateWithMs).toLocalTime());
    }
    case 17: return QVariant(QByteArray::fromHex(QByteArray(text + 2, qMax(0, length - 2))));
    default: return QVariant(s);
    }
}

// Fails with the server's message unless the result is a success.
void check(PGconn* conn, PGresult* res)
{
    const ExecStatusType status = PQresultStatus(res);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return;
    const QString message = QString::fromUtf8(res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    const QString state = QString::fromUtf8(res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr);
    PQclear(res);
    throw DbError(message.isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : message, state);
}

// The statements of the data sets are prepared once per server session and kept by their text: a key search
// or a window read then costs the server no parsing and planning. A session is known by its connection and
// its server process, so a reopened connection starts afresh.
struct Prepared {
    int backend = 0;
    QHash<QString, QByteArray> names;
};

QHash<PGconn*, Prepared>& preparedStatements()
{
    static QHash<PGconn*, Prepared> all;
    return all;
}

void forgetPrepared(PGconn* conn) { preparedStatements().remove(conn); }

QByteArray preparedName(PGconn* conn, const QString& sql, int params)
{
    Prepared& p = preparedStatements()[conn];
    if (p.backend != PQbackendPID(conn)) {
        p.backend = PQbackendPID(conn);
        p.names.clear();
    }
    QByteArray name = p.names.value(sql);
    if (!name.isEmpty())
        return name;
    static quint64 counter = 0;
    name = "radeze_ds_" + QByteArray::number(++counter);
    PGresult* res = PQprepare(conn, name.constData(), sql.toUtf8().constData(), params, nullptr);
    check(conn, res);
    PQclear(res);
    p.names.insert(sql, name);
    return name;
}

}  // namespace

TableDataSet::TableDataSet(Connection& connection, const QString& tableName, QObject* parent)
    : DataSet(parent), connection_(connection), tableName_(tableName)
{
}

TableDataSet::~TableDataSet() = default;

QList<QVariantList> TableDataSet::run(const Sql& sql, int limit) const
{
    PGconn* conn = pgconnOf(connection_);
    QList<QByteArray> texts;
    QList<const char*> values;
    texts.reserve(sql.params.size());
    for (const QVariant& p : sql.params)
        texts.append(p.isNull() ? QByteArray() : paramText(p));
    for (int i = 0; i < sql.params.size(); ++i)
        values.append(sql.params.at(i).isNull() ? nullptr : texts.at(i).constData());
    PGresult* res = nullptr;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QByteArray name = preparedName(conn, sql.text, static_cast<int>(values.size()));
        res = PQexecPrepared(conn, name.constData(), static_cast<int>(values.size()),
                             values.isEmpty() ? nullptr : values.constData(), nullptr, nullptr, 0);
        // A statement the server no longer knows (its session was replaced) is prepared again once.
        if (PQresultStatus(res) != PGRES_FATAL_ERROR || qstrcmp(PQresultErrorField(res, PG_DIAG_SQLSTATE), "26000") != 0)
            break;
        PQclear(res);
        res = nullptr;
        forgetPrepared(conn);
    }
    check(conn, res);
    QList<QVariantList> rows;
    const int n = std::min(PQntuples(res), limit);
    const int cols = PQnfields(res);
    QList<Oid> types;
    for (int c = 0; c < cols; ++c)
        types.append(PQftype(res, c));
    rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        QVariantList row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c)
            row.append(PQgetisnull(res, r, c) ? QVariant() : decode(PQgetvalue(res, r, c), PQgetlength(res, r, c), types.at(c)));
        rows.append(std::move(row));
    }
    PQclear(res);
    return rows;
}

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
    const QString cacheKey = QStringLiteral("%1:%2/%3/%4").arg(p.host).arg(p.port).arg(p.database, tableName_.toLower());
    static QHash<QString, std::shared_ptr<const Meta>> cache;
    meta_ = cache.value(cacheKey);
    if (!meta_) {
        Sql sql;
        sql.text = QStringLiteral(
            "SELECT n.nspname, c.relname, a.attname, a.atttypid::int4, a.attnotnull,"
            "       array_position(i.indkey::int2[], a.attnum) "
            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary "
            "WHERE c.oid = to_regclass(%1) ORDER BY a.attnum").arg(sql.param(tableName_));
        const QList<QVariantList> rows = run(sql, INT_MAX);
        if (rows.isEmpty())
            throw DbError("Tabela não encontrada: " + tableName_);
        PGconn* conn = pgconnOf(connection_);
        auto meta = std::make_shared<Meta>();
        meta->from = quoteIdent(conn, rows.first().at(0).toString()) + '.' + quoteIdent(conn, rows.first().at(1).toString());
        QList<QPair<int, int>> pk;
        for (const QVariantList& r : rows) {
            meta->columns.append(quoteIdent(conn, r.at(2).toString()));
            meta->fields.append({r.at(2).toString(), fieldKindOf(r.at(3).toUInt()), r.at(4).toBool()});
            if (!r.at(5).isNull())
                pk.append({r.at(5).toInt(), static_cast<int>(meta->fields.size()) - 1});
        }
        std::sort(pk.begin(), pk.end());
        for (const auto& k : pk)
            meta->primaryKey.append(k.second);
        cache.insert(cacheKey, meta);
        meta_ = meta;
    }
    fields_ = meta_->fields;
    buildOrder();
    state_ = State::Browse;
    const QList<QVariantList> rows = fetch({}, false, false, kWindow);
    setWindow(rows, rows.isEmpty() ? -1 : 0, true, rows.size() < kWindow);
    bof_ = true;
    eof_ = rows.isEmpty();
    emit rowsChanged();
    emit currentChanged();
}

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
    keyCount_ = static_cast<int>(positions.size());
    // The identity closes the order, so that equal index values still have one place each.
    if (meta_->primaryKey.isEmpty()) {
        for (int i : positions)
            order_.append({meta_->columns.at(i), !fields_.at(i).notNull, i});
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
    return meta_->columns.join(", ") + (meta_->primaryKey.isEmpty() ? QStringLiteral(", ctid") : QString());
}

QStringList TableDataSet::keyFields() const
{
    QStringList out;
    for (int i = 0; i < keyCount_; ++i)
        out.append(fields_.at(order_.at(i).column).name);
    return out;
}

void TableDataSet::setIndexFieldNames(const QString& names)
{
    indexFieldNames_ = names;
    if (!isOpen())
        return;
    buildOrder();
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

QString TableDataSet::orderBy(bool descending) const
{
    QStringList terms;
    for (const Term& t : order_) {
        QString s = t.expr;
        if (descending)
            s += QStringLiteral(" DESC");
        // Nulls sort first, as the key searches expect; a column that cannot be null keeps the plain order
        // that its index serves.
        if (t.nullable)
            s += descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
        terms.append(s);
    }
    return terms.join(", ");
}

QString TableDataSet::compare(Sql& sql, const QVariantList& key, bool strict, bool descending) const
{
    const int n = static_cast<int>(key.size());
    bool plain = true;
    for (int i = 0; i < n; ++i)
        plain = plain && !order_.at(i).nullable && !key.at(i).isNull();
    if (plain) {
        // A row comparison, which the index of the key serves directly.
        QStringList cols, params;
        for (int i = 0; i < n; ++i) {
            cols.append(order_.at(i).expr);
            params.append(sql.param(key.at(i)));
        }
        const QString op = descending ? (strict ? "<" : "<=") : (strict ? ">" : ">=");
        return QStringLiteral("(%1) %2 (%3)").arg(cols.join(", "), op, params.join(", "));
    }
    // With nulls about, the comparison is spelt out term by term, nulls being the lowest values.
    QString tail = strict ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
    for (int i = n - 1; i >= 0; --i) {
        const Term& t = order_.at(i);
        if (key.at(i).isNull()) {
            tail = descending ? QStringLiteral("(%1 IS NULL AND %2)").arg(t.expr, tail)
                              : QStringLiteral("(%1 IS NOT NULL OR %2)").arg(t.expr, tail);
            continue;
        }
        const QString p = sql.param(key.at(i));
        const QString beyond = descending ? (t.nullable ? QStringLiteral("(%1 < %2 OR %1 IS NULL)").arg(t.expr, p)
                                                        : QStringLiteral("%1 < %2").arg(t.expr, p))
                                          : QStringLiteral("%1 > %2").arg(t.expr, p);
        tail = QStringLiteral("(%1 OR (%2 = %3 AND %4))").arg(beyond, t.expr, p, tail);
    }
    return tail;
}

QString TableDataSet::equal(Sql& sql, const QVariantList& key) const
{
    QStringList terms;
    for (int i = 0; i < key.size(); ++i)
        terms.append(key.at(i).isNull() ? QStringLiteral("%1 IS NULL").arg(order_.at(i).expr)
                                        : QStringLiteral("%1 = %2").arg(order_.at(i).expr, sql.param(key.at(i))));
    return terms.join(" AND ");
}

QList<QVariantList> TableDataSet::fetch(const QVariantList& key, bool strict, bool descending, int limit) const
{
    Sql sql;
    sql.text = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), meta_->from);
    if (!key.isEmpty())
        sql.text += QStringLiteral(" WHERE ") + compare(sql, key, strict, descending);
    sql.text += QStringLiteral(" ORDER BY %1 LIMIT %2").arg(orderBy(descending)).arg(limit);
    QList<QVariantList> rows = run(sql, limit);
    if (descending)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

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
        setWindow(rows, 0, false, rows.size() < kWindow);
        bof_ = eof_ = false;
        return;
    }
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
        const QList<QVariantList> rows = fetch(keyOf(current_), true, false, kWindow);
        if (rows.isEmpty()) {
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
        setWindow(rows, static_cast<int>(rows.size()) - 1, rows.size() < kWindow, false);
    }
    bof_ = eof_ = false;
    emit currentChanged();
}

bool TableDataSet::findKey(const QVariantList& values)
{
    requireBrowse();
    if (values.isEmpty() || values.size() > keyCount_)
        throw DbError(QStringLiteral("Chave de busca inválida para a tabela %1.").arg(tableName_));
    Sql sql;
    sql.text = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                   .arg(selectList(), meta_->from, equal(sql, values), orderBy(false));
    const QVariantList row = runOne(sql);
    if (row.isEmpty())
        return false;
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
        if (changed.isEmpty()) {
            cancel();
            return;
        }
        QStringList sets;
        for (int i : changed)
            sets.append(QStringLiteral("%1 = %2").arg(meta_->columns.at(i), sql.param(buffer_.at(i))));
        sql.text = QStringLiteral("UPDATE %1 SET %2").arg(meta_->from, sets.join(", "));
        appendIdentityMatch(sql, current_);
    } else if (changed.isEmpty()) {
        sql.text = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(meta_->from);
    } else {
        QStringList cols, params;
        for (int i : changed) {
            cols.append(meta_->columns.at(i));
            params.append(sql.param(buffer_.at(i)));
        }
        sql.text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(meta_->from, cols.join(", "), params.join(", "));
    }
    sql.text += QStringLiteral(" RETURNING ") + selectList();
    const QVariantList row = runOne(sql);
    if (row.isEmpty())
        throw DbError(QStringLiteral("O registro não existe mais: foi alterado ou excluído em outra estação."));
    state_ = State::Browse;
    buffer_.clear();
    modified_.clear();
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
    positionAt(keyOf(current_), true);
    emit rowsChanged();
    emit currentChanged();
}

QVariant TableDataSet::bookmark() const
{
    if (!hasCurrent() || state_ == State::Insert)
        return {};
    return keyOf(current_);
}

bool TableDataSet::gotoBookmark(const QVariant& mark)
{
    requireBrowse();
    const QVariantList key = mark.toList();
    if (key.size() != order_.size())
        return false;
    Sql sql;
    sql.text = QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1").arg(selectList(), meta_->from, equal(sql, key));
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
    const QList<QVariantList> rows = fetch(after.toList(), true, false, count);
    QList<DataRow> out;
    out.reserve(rows.size());
    for (const QVariantList& r : rows)
        out.append({r.mid(0, fieldCount()), QVariant(keyOf(r))});
    return out;
}

}  // namespace db
