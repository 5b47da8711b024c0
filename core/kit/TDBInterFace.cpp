/*
 * Ties the controls of a screen to the fields of a data set, to find, show, save and delete a
 * record. Entry i of windowsStrings_ names the control of field i, so its order must follow the
 * fields; keyStrings_ names the key edits and requiredFields_ the mandatory controls with their
 * captions. Display, save, Delete and Usos go through locate, which moves the data set as mode_
 * says and leaves the outcome in seek_. save checks the controls before it changes the table.
 * Refusals are shown in a box, or thrown while a transaction is open, leaving the rollback to the
 * caller.
 */
#include "core/kit/TDBInterFace.h"

#include "core/data/Datas.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/Prompts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <cmath>
#include <QRegularExpression>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPair>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// An entry is a control name, optionally followed by a colon and letters; without a colon the
// whole entry is the name.
QString nameOf(const QString& entry) { return entry.section(':', 0, 0).trimmed(); }

// The two stored letters of a check-box entry: checked first, unchecked second.
QPair<QString, QString> lettersOf(const QString& entry)
{
    // Without a colon the letters are "S" and "N". An entry ending in ":10" stores "1" when
    // checked and "0" when not; with one letter, the unchecked value is an empty text.
    const int colon = entry.indexOf(':');
    const QString letters = colon < 0 ? QStringLiteral("SN") : entry.mid(colon + 1).trimmed();
    return {letters.left(1), letters.mid(1, 1)};
}

QList<QRadioButton*> itemsOf(QGroupBox* group) { return group->findChildren<QRadioButton*>(); }

QString itemText(const QRadioButton* b)
{
    // The button's text doubles as the stored value, so the accelerator mark must go: "&Mensal" is
    // stored and compared as "Mensal".
    QString t = b->text();
    return t.remove('&');
}

bool isRadioGroup(QWidget* w)
{
    auto* g = qobject_cast<QGroupBox*>(w);
    // A group box without radio buttons is mere decoration and does not count as a field.
    return g && !itemsOf(g).isEmpty();
}

// What a required control holds, whatever its kind.
QString controlText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* m = qobject_cast<QTextEdit*>(w))
        return m->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    return {};
}

void checkOnly(QGroupBox* group, int index)
{
    // The index refers to the order in which itemsOf finds the buttons, the same that Display
    // walks. An index of -1 unchecks them all.
    const QList<QRadioButton*> items = itemsOf(group);
    for (int i = 0; i < items.size(); ++i) {
        QRadioButton* b = items.at(i);
        // Exclusive buttons cannot all be unchecked by a plain setChecked(false).
        const bool exclusive = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(i == index);
        b->setAutoExclusive(exclusive);
    }
}

bool isNumber(db::FieldKind k) { return k == db::FieldKind::Numeric || k == db::FieldKind::Float; }

// Restores the caller's mode however the operation ends.
class ModeGuard {
public:
    // The mode is saved in the initialiser list, before the body replaces it. The guard keeps a
    // reference, so it must not outlive the object.
    ModeGuard(TDBInterFace& b, TDBInterFace::TMode during) : b_(b), saved_(b.Mode()) { b_.setMode(during); }
    ~ModeGuard() { b_.setMode(saved_); }
    // Lets save end the temporary mode early; the destructor then sets the same mode again, which
    // does no harm.
    void restore() { b_.setMode(saved_); }

private:
    TDBInterFace& b_;
    TDBInterFace::TMode saved_;
};

}  // namespace

bool ConfirmaExclusao()
{
    if (ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?")))
        return true;
    ui::Prompts::information(QStringLiteral("Exclusão Cancelada!"));
    return false;
}

TDBInterFace::TDBInterFace(QWidget* owner) : QObject(owner), owner_(owner) {}

QString TDBInterFace::IndexFieldNames() const
{
    auto* t = qobject_cast<db::TableDataSet*>(dataSet_.data());
    return t ? t->indexFieldNames() : QString();
}

QWidget* TDBInterFace::control(const QString& name) const
{
    if (!owner_ || name.isEmpty())
        return nullptr;
    // The search covers all descendants of the owner, and the first control of that name decides.
    // When it is of a kind not handled here, or a line edit with an input mask, the answer is
    // null, and Display, save and Clear leave that field alone.
    for (QWidget* w : owner_->findChildren<QWidget*>()) {
        if (w->objectName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->inputMask().isEmpty() ? w : nullptr;
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QCheckBox*>(w) || isRadioGroup(w))
            return w;
        return nullptr;
    }
    return nullptr;
}

db::TableDataSet& TDBInterFace::table() const
{
    auto* t = qobject_cast<db::TableDataSet*>(dataSet_.data());
    // Searching by key, editing and deleting need a table; any other data set, or none, ends here
    // with an error instead of a null reference.
    if (!t)
        throw db::DbError(QStringLiteral("A busca por chave exige uma tabela."));
    return *t;
}

void TDBInterFace::openTable()
{
    if (!dataSet_)
        throw db::DbError(QStringLiteral("Nenhuma tabela está associada à tela."));
    if (!dataSet_->isOpen())
        dataSet_->open();
}

QString TDBInterFace::fieldText(int field) const
{
    QString t = dataSet_->text(field);
    // Numbers appear with the program's decimal mark: with a comma, "1020.60" is shown as
    // "1020,60". locateKey compares against this same form.
    if (isNumber(dataSet_->field(field).kind))
        t.replace('.', App::instance().numberFormat.decimal);
    return t;
}

namespace {

// A typed date in the form a date field reads: digits typed in one go, or a two-digit year, become "dd/MM/yyyy".
QString comoDataDoCampo(const QString& text, db::FieldKind kind)
{
    // Only pure dates are rewritten. A text that LeData cannot read goes on as typed, leaving
    // db::valueOfText to judge it.
    const QDate data = kind == db::FieldKind::Date ? LeData(text) : QDate();
    return data.isValid() ? data.toString(FormatoData) : text;
}

// A typed text as the value of a field: numbers are read by the program's one reader ("1.020,60").
QVariant valueOfControlText(const db::DataSet& ds, int field, const QString& text)
{
    const db::FieldKind kind = ds.field(field).kind;
    // When NumeroDigitado cannot read the text, it is handed on as typed and not silently turned
    // into zero or null.
    if (isNumber(kind))
        return db::valueOfText(NumeroDigitado(text).value_or(text), kind);
    return db::valueOfText(comoDataDoCampo(text, kind), kind);
}

}  // namespace

void TDBInterFace::Display()
{
    openTable();
    // The search comes before the clearing, and Clear(true) leaves both the key edits and seek_
    // alone. After a failed search the user sees the key typed and the other fields blank.
    seek_ = locate(*dataSet_);
    Clear(true);
    if (!seek_)
        return;
    // The two lists are matched by position, so the shorter one sets the limit; fields beyond the
    // entries are not shown.
    const int n = std::min(dataSet_->fieldCount(), static_cast<int>(windowsStrings_.size()));
    for (int i = 0; i < n; ++i) {
        QWidget* w = control(nameOf(windowsStrings_.at(i)));
        if (!w)
            continue;
        const QString text = fieldText(i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(text);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            m->setPlainText(text);
        } else if (auto* m = qobject_cast<QTextEdit*>(w)) {
            m->setPlainText(text);
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            // Checked only for the first letter of the entry; any other content, a null included,
            // shows as unchecked.
            c->setChecked(text == lettersOf(windowsStrings_.at(i)).first);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            // A stored text that matches no button leaves -1, and checkOnly then clears the whole
            // group, so that an unknown value is not shown as one of the options.
            int index = -1;
            const QList<QRadioButton*> items = itemsOf(g);
            for (int k = 0; k < items.size() && index < 0; ++k)
                if (itemText(items.at(k)) == text)
                    index = k;
            checkOnly(g, index);
        }
    }
}

bool TDBInterFace::locate(db::DataSet& ds)
{
    bool found = false;
    switch (mode_) {
    case moByPass:
        // Keeps the current row and only reports whether there is one.
        found = ds.isOpen() && !ds.isEmpty();
        break;
    case moFirst:
        ds.first();
        found = !ds.isEmpty();
        break;
    case moLast:
        ds.last();
        found = !ds.isEmpty();
        break;
    case moNext:
        ds.next();
        // Stepping past the end goes back to the last row, so that the screen keeps showing a
        // record. Found is false here only for an empty data set; moPrior does the same at the
        // start.
        if (ds.eof() && !ds.isEmpty())
            ds.last();
        found = !ds.isEmpty();
        break;
    case moPrior:
        ds.prior();
        if (ds.bof() && !ds.isEmpty())
            ds.first();
        found = !ds.isEmpty();
        break;
    case moExact:
    case moNear: {
        auto* t = qobject_cast<db::TableDataSet*>(&ds);
        if (!t)
            throw db::DbError(QStringLiteral("A busca por chave exige uma tabela."));
        // Both key modes share one routine, which reads mode_ again to choose between the exact
        // and the nearest search.
        found = locateKey(*t);
        break;
    }
    }
    seek_ = found;
    return found;
}

bool TDBInterFace::locateKey(db::TableDataSet& t)
{
    // Texts keep the positions of keyStrings_: a name without a line edit adds an empty text
    // instead of being skipped, which would shift the later parts onto the wrong index fields.
    QStringList texts;
    for (const QString& name : keyStrings_) {
        auto* e = qobject_cast<QLineEdit*>(control(name));
        texts.append(e ? e->text() : QString());
    }
    const QStringList fields = t.indexFieldNames().split(';', Qt::SkipEmptyParts);
    if (fields.isEmpty()) {
        // No index-field list: the key edits together are one value of the table's own key.
        const QString value = texts.join(QString());
        if (value.isEmpty())
            return false;
        const QStringList own = t.keyFields();
        if (own.isEmpty())
            throw db::DbError(QStringLiteral("A tabela %1 não tem chave para a busca.").arg(t.tableName()));
        const QVariant key = valueOfControlText(t, t.fieldIndex(own.first()), value);
        if (mode_ == moExact)
            return t.findKey({key});
        t.findNearest({key});
        return !t.eof();
    }
    // The key gets one null per index field, replaced below by the typed parts. Blank parts, and
    // index fields beyond the key edits, stay null.
    QVariantList key;
    QList<int> positions;
    for (const QString& f : fields) {
        const int i = t.fieldIndex(f.trimmed());
        if (i < 0)
            throw db::DbError("Campo não encontrado: " + f.trimmed());
        positions.append(i);
        key.append(QVariant());
    }
    QString concatenated;
    int lastEmpty = -1;
    // There may be fewer key edits than index fields, or more, and reading past either list would
    // be an error.
    const int walked = std::min(static_cast<int>(fields.size()), static_cast<int>(texts.size()));
    for (int i = 0; i < walked; ++i) {
        if (texts.at(i).isEmpty()) {
            lastEmpty = i;
            continue;
        }
        key[i] = valueOfControlText(t, positions.at(i), texts.at(i));
        concatenated += texts.at(i);
    }
    // With every part blank there is nothing to search for, and the cursor is not moved.
    if (concatenated.isEmpty())
        return false;
    if (mode_ == moExact)
        return t.findKey(key);
    t.findNearest(key);
    if (t.eof())
        return false;
    // Decides how many parts the row found must match. With "10", blank, "5" lastEmpty is 1, so
    // only the first part is compared. With no blank part, or a blank in the first alone, the
    // limit is the last part, and all the filled ones are compared.
    const int limit = lastEmpty <= 0 ? walked - 1 : lastEmpty;
    for (int i = 0; i <= limit; ++i)
        if (!texts.at(i).isEmpty() && fieldText(positions.at(i)) != texts.at(i))
            return false;
    return true;
}

// The control's kind decides the stored value: a letter for a check box, the caption of the
// checked button for a group, the converted text for the rest.
void TDBInterFace::writeField(int field, QWidget* w, const QString& entry)
{
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        const auto letters = lettersOf(entry);
        dataSet_->setValue(field, c->isChecked() ? letters.first : letters.second);
        return;
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        // Stays null when no button is checked, so the field is stored as null.
        QVariant selected;
        for (QRadioButton* b : itemsOf(g))
            if (b->isChecked())
                selected = itemText(b);
        dataSet_->setValue(field, selected);
        return;
    }
    const QString text = controlText(w);
    // Blank text is stored as null, not as an empty text or a zero.
    dataSet_->setValue(field, text.trimmed().isEmpty() ? QVariant() : valueOfControlText(*dataSet_, field, text));
}

bool TDBInterFace::save(bool keep)
{
    openTable();
    db::TableDataSet& t = table();
    // Whether the record exists is decided by the exact key, whatever mode the screen is in.
    ModeGuard guard(*this, moExact);
    // Both checks come before the table enters edit or insert, so a refusal leaves nothing to
    // cancel.
    if (!verify_required(false) || !verify_values(false))
        return false;
    // An existing key is edited and a new one inserted: typing another key before saving therefore
    // writes another record and does not rename the one shown.
    if (locate(t))
        t.edit();
    else
        t.insert();
    // The exact mode was needed for the search alone; writing and clearing run in the caller's
    // mode.
    guard.restore();
    try {
        const int n = std::min(t.fieldCount(), static_cast<int>(windowsStrings_.size()));
        for (int i = 0; i < n; ++i)
            if (QWidget* w = control(nameOf(windowsStrings_.at(i))))
                writeField(i, w, windowsStrings_.at(i));
        t.post();
    } catch (const std::exception& e) {
        // Cancelling comes first on both ways out, so that the table does not stay in edit or
        // insert with half-written fields.
        t.cancel();
        // Inside a transaction the error belongs to whoever opened it. Showing it here would hold
        // the transaction open while the box waits, and RotuloDoErro may query the catalogue,
        // which PostgreSQL refuses until the rollback.
        if (inTransaction())
            throw;
        erros::Mostra(e, erros::Operacao::Gravacao, RotuloDoErro(e));
        return false;
    }
    if (!keep)
        Clear(false);
    return true;
}

void TDBInterFace::Clear(bool keepKeys)
{
    // Keeping the keys also keeps the last search result, as Display needs; clearing everything
    // forgets it.
    if (!keepKeys)
        seek_ = false;
    for (const QString& entry : windowsStrings_) {
        const QString name = nameOf(entry);
        QWidget* w = control(name);
        if (!w)
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Only line edits are spared, since locateKey reads the key from line edits alone.
            if (!(keepKeys && keyStrings_.contains(name, Qt::CaseInsensitive)))
                e->clear();
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            m->clear();
        } else if (auto* m = qobject_cast<QTextEdit*>(w)) {
            m->clear();
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setChecked(false);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            // An emptied group returns to its first button, unlike Display, which may leave none
            // checked.
            checkOnly(g, 0);
        }
    }
}

bool TDBInterFace::Delete(bool noAsk)
{
    openTable();
    db::TableDataSet& t = table();
    bool deleted = false;
    {
        // The block ends the guard's life before the clearing below, so the caller's mode is back
        // by then.
        ModeGuard guard(*this, moExact);
        try {
            if (locate(t)) {
                // The uses are looked up before the question, so the user is not asked to confirm
                // a delete that will be refused.
                const QStringList uses = usesOfCurrent(t);
                if (!uses.isEmpty())
                    refuse(erros::MensagemEmUso(uses));
                else if (noAsk || ConfirmaExclusao()) {
                    t.remove();
                    deleted = true;
                }
            }
        } catch (const std::exception& e) {
            // This also catches the error that refuse throws inside a transaction and passes it
            // on; outside one, refuse has already shown its box and nothing arrives here.
            if (inTransaction())
                throw;
            erros::Mostra(e, erros::Operacao::Exclusao);
        }
    }
    // Declining, a refusal, a failure or a missing record leaves the controls as they were.
    if (deleted)
        Clear(false);
    return deleted;
}

QStringList TDBInterFace::Usos()
{
    openTable();
    db::TableDataSet& t = table();
    ModeGuard guard(*this, moExact);
    // The search moves the table to the record typed. An empty list may mean that the record is
    // not used or that it was not found.
    return locate(t) ? usesOfCurrent(t) : QStringList();
}

QStringList TDBInterFace::usesOfCurrent(db::TableDataSet& t) const
{
    QJsonObject row;
    for (int i = 0; i < t.fieldCount(); ++i) {
        const QVariant v = t.value(i);
        // Null fields are left out of the object, so an absent name stands for a null.
        if (v.isNull())
            continue;
        const QString name = t.field(i).name.toLower();
        // Dates and times are written as ISO text explicitly, in a form that PostgreSQL reads
        // whatever the local date format; other values keep their JSON type. Names go in lower
        // case, as PostgreSQL folds unquoted ones.
        if (v.typeId() == QMetaType::QDate)
            row.insert(name, v.toDate().toString(Qt::ISODate));
        else if (v.typeId() == QMetaType::QDateTime)
            row.insert(name, v.toDateTime().toString(Qt::ISODateWithMs));
        else if (v.typeId() == QMetaType::QTime)
            row.insert(name, v.toTime().toString(Qt::ISODateWithMs));
        else
            row.insert(name, QJsonValue::fromVariant(v));
    }
    return erros::TabelasQueUsam(t.connection(), t.tableName(),
                                 QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact)));
}

bool TDBInterFace::keyIsCurrent() const
{
    auto* t = qobject_cast<db::TableDataSet*>(dataSet_.data());
    // Answers without moving the cursor. A closed table, a row being edited or inserted, or no
    // valid bookmark means there is no settled row to compare with.
    if (!t || !t->isOpen() || t->state() != db::DataSet::State::Browse || !t->bookmark().isValid())
        return false;
    QStringList texts;
    for (const QString& name : keyStrings_) {
        auto* e = qobject_cast<QLineEdit*>(control(name));
        texts.append(e ? e->text().trimmed() : QString());
    }
    const QStringList fields = t->indexFieldNames().split(';', Qt::SkipEmptyParts);
    if (fields.isEmpty()) {
        const QStringList own = t->keyFields();
        // The edits are joined here just as locateKey joins them, so both see the same key.
        return !own.isEmpty() && fieldText(t->fieldIndex(own.first())).trimmed() == texts.join(QString());
    }
    // Blank parts are skipped, so at least one filled part is required; otherwise an empty key
    // would match any row.
    bool typed = false;
    const int walked = std::min(static_cast<int>(fields.size()), static_cast<int>(texts.size()));
    for (int i = 0; i < walked; ++i) {
        if (texts.at(i).isEmpty())
            continue;
        typed = true;
        if (fieldText(t->fieldIndex(fields.at(i).trimmed())).trimmed() != texts.at(i))
            return false;
    }
    return typed;
}

bool TDBInterFace::inTransaction() const
{
    auto* t = qobject_cast<db::TableDataSet*>(dataSet_.data());
    // Without a table the answer comes from the application's main connection.
    return t ? t->connection().inTransaction() : App::instance().DtbRADEZE().inTransaction();
}

void TDBInterFace::refuse(const QString& message) const
{
    // Throwing avoids a modal box that would keep the transaction and its locks waiting for the
    // user. Outside a transaction this returns normally, so the caller must still stop by itself.
    if (inTransaction())
        throw db::DbError(message);
    ui::Prompts::error(message);
}

bool TDBInterFace::verify_required(bool silent, const QWidget* drawnLater)
{
    for (const QString& entry : requiredFields_) {
        const int colon = entry.indexOf(':');
        // An entry "EdtNome:Nome do aluno" gives the control name and the caption for the message.
        const QString name = (colon < 0 ? entry : entry.left(colon)).trimmed();
        const QString caption = colon < 0 ? QString() : entry.mid(colon + 1);
        QWidget* w = nullptr;
        if (owner_)
            for (QWidget* c : owner_->findChildren<QWidget*>())
                if (c->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                    w = c;
                    break;
                }
        // Skipped before the blank test, so this one control may still be empty.
        if (w && w == drawnLater)
            continue;
        // A name that matches no control counts as blank, so that a misspelt list cannot let a save through.
        if (!w || controlText(w).trimmed().isEmpty()) {
            if (!silent)
                refuse(QStringLiteral("Campo Obrigatório não preenchido:\n\r") + caption);
            return false;
        }
    }
    return true;
}

namespace {

// Whether a typed text converts to a field of the kind (blank always does: it is stored as null).
bool convertsTo(const QString& typed, db::FieldKind kind)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return true;
    switch (kind) {
    case db::FieldKind::Integer: {
        // Eighteen digits at most, so that an accepted number fits a 64-bit integer; the narrower
        // limits of a column are left to the server, which answers with 22003.
        static const QRegularExpression integer(QStringLiteral("^[+-]?\\d{1,18}$"));
        return integer.match(text).hasMatch();
    }
    case db::FieldKind::Numeric:
    case db::FieldKind::Float: {
        const std::optional<QString> numero = NumeroDigitado(text);
        // Stays false when NumeroDigitado reads no number, and the text is then refused.
        bool ok = false;
        const double valor = numero ? numero->toDouble(&ok) : 0;
        return ok && std::isfinite(valor);
    }
    case db::FieldKind::Date:
    case db::FieldKind::DateTime:
    case db::FieldKind::Time:
        try {
            // A trial conversion by the path that writeField uses: the value is dropped, and the
            // exception is the answer.
            db::valueOfText(comoDataDoCampo(text, kind), kind);
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    default: return true;
    }
}

}  // namespace

QString TDBInterFace::RotuloDoErro(const std::exception& e) const
{
    const auto* dbe = dynamic_cast<const db::DbError*>(&e);
    auto* t = qobject_cast<db::TableDataSet*>(dataSet_.data());
    // The caption is sought only when the error concerns this table, since a trigger may fail on
    // another with columns of the same name. The schema is dropped first: "dbo.TbTurmas" is
    // compared as "TbTurmas".
    if (!dbe || !t || dbe->table().compare(t->tableName().section('.', -1), Qt::CaseInsensitive) != 0)
        return {};
    const int n = std::min(dataSet_->fieldCount(), static_cast<int>(windowsStrings_.size()));
    // For a constraint on several columns, the first in its order that has both a control and a
    // caption names the error; columns without them are passed over.
    for (const QString& coluna : erros::ColunasDoErro(t->connection(), *dbe))
        for (int i = 0; i < n; ++i)
            if (dataSet_->field(i).name.compare(coluna, Qt::CaseInsensitive) == 0)
                if (QWidget* w = control(nameOf(windowsStrings_.at(i))))
                    if (const QString rotulo = captionOf(w); !rotulo.isEmpty())
                        return rotulo;
    return {};
}

QString TDBInterFace::captionOf(QWidget* w) const
{
    // The caption from the required list comes first; a label counts only when the control is its
    // buddy. There "&Nome :" loses the mark and the colon and becomes "Nome".
    for (const QString& entry : requiredFields_) {
        const int colon = entry.indexOf(':');
        if (colon > 0 && entry.left(colon).trimmed().compare(w->objectName(), Qt::CaseInsensitive) == 0)
            return entry.mid(colon + 1).trimmed();
    }
    if (owner_)
        for (QLabel* l : owner_->findChildren<QLabel*>())
            if (l->buddy() == w)
                return l->text().remove('&').remove(QRegularExpression(QStringLiteral("\\s*:\\s*$"))).trimmed();
    return {};
}

bool TDBInterFace::verify_values(bool silent)
{
    if (!dataSet_)
        return true;
    openTable();
    const int n = std::min(dataSet_->fieldCount(), static_cast<int>(windowsStrings_.size()));
    for (int i = 0; i < n; ++i) {
        // Only line edits are checked for conversion; other kinds of control, and names that match
        // none, are passed over.
        auto* e = qobject_cast<QLineEdit*>(control(nameOf(windowsStrings_.at(i))));
        if (!e || convertsTo(e->text(), dataSet_->field(i).kind))
            continue;
        if (!silent) {
            // Focus moves before the box opens, so the user is back in the faulty edit when it
            // closes. Inside a transaction refuse throws, and the focus is left alone.
            if (!inTransaction())
                e->setFocus();
            const QString caption = captionOf(e);
            const QString typed = QStringLiteral("\"%1\"").arg(e->text().trimmed());
            const QString what = caption.isEmpty() ? QStringLiteral("Valor inválido: %1.").arg(typed)
                                                   : QStringLiteral("Valor inválido em %1: %2.").arg(caption, typed);
            refuse(what + QStringLiteral("\nCorrija-o e grave novamente."));
        }
        return false;
    }
    return true;
}
