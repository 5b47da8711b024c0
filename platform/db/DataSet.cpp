#include "platform/db/DataSet.h"

#include "platform/db/Query.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <limits>

namespace db {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// The server types by oid (pg_type): the few that matter for showing and typing values.
enum : unsigned int {
    kBool = 16, kBytea = 17, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
    kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTime = 1083,
    kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700
};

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
    default: return FieldKind::Text;
    }
}

QString textOf(const QVariant& value, FieldKind kind)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (kind) {
    case FieldKind::FixedText: {
        QString s = value.toString();
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == ' ')
            --n;
        s.truncate(n);
        return s;
    }
    case FieldKind::Numeric: return numericText(value.toString());
    case FieldKind::Float: return QString::number(value.toDouble(), 'g', 15);
    case FieldKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date: return value.toDate().toString(kDateFormat);
    case FieldKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(kDateFormat);
        return dt.toString(kDateFormat + " hh:mm");
    }
    case FieldKind::Time: return value.toTime().toString("hh:mm");
    default: return value.toString();
    }
}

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
    default: return text;
    }
}

int DataSet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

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
    buffer_[i] = v;
    modified_[i] = true;
}

void DataSet::post() { throw DbError(QStringLiteral("O registro corrente não está em edição.")); }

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

bool QueryDataSet::garante(int quantas)
{
    while (!fim_ && rows_.size() < quantas) {
        const int pagina = paginada_ ? std::max(kPagina, quantas - static_cast<int>(rows_.size())) : 0;
        Query q(connection_, paginada_ ? QStringLiteral("%1\n LIMIT %2 OFFSET %3").arg(sql_).arg(pagina).arg(rows_.size()) : sql_);
        for (const auto& p : params_)
            q.bind(p.first, p.second);
        q.exec();
        const QSqlRecord r = q.record();
        if (fields_.isEmpty())
            for (int i = 0; i < r.count(); ++i)
                fields_.append({r.fieldName(i), fieldKindOf(static_cast<unsigned int>(r.field(i).typeID())), false});
        int lidas = 0;
        while (q.next()) {
            QVariantList row;
            row.reserve(r.count());
            for (int i = 0; i < r.count(); ++i)
                row.append(q.raw().value(i));
            rows_.append(row);
            ++lidas;
        }
        fim_ = !paginada_ || lidas < pagina;
    }
    return rows_.size() >= quantas;
}

void QueryDataSet::open()
{
    if (isOpen())
        return;
    fields_.clear();
    rows_.clear();
    fim_ = false;
    garante(kPagina);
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
    current_.clear();
    pos_ = -1;
    fim_ = true;
    bof_ = eof_ = true;
    emit rowsChanged();
    emit currentChanged();
}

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
    garante(std::numeric_limits<int>::max());
    moveTo(static_cast<int>(rows_.size()) - 1);
    eof_ = true;
    bof_ = rows_.isEmpty();
    emit currentChanged();
}

void QueryDataSet::next()
{
    requireBrowse();
    if (!garante(pos_ + 2)) {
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
    if (!ok || row < 0 || !garante(row + 1))
        return false;
    moveTo(row);
    bof_ = eof_ = false;
    emit currentChanged();
    return true;
}

QList<DataRow> QueryDataSet::readRows(const QVariant& after, int count)
{
    QList<DataRow> out;
    const int start = after.isNull() ? 0 : after.toInt() + 1;
    garante(start + count);
    for (int r = start; r < rows_.size() && out.size() < count; ++r)
        out.append({rows_.at(r), r});
    return out;
}

}  // namespace db
