#pragma once

#include "platform/db/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace db {
class TableDataSet;
}

// Binds a register screen's plain controls to one table by position: the i-th name of WindowsStrings is the
// control of the table's i-th field. It finds the record the key edits name, copies it into the controls,
// writes the controls back (update when the key exists, insert otherwise), clears them, deletes the record
// and checks the required controls. Controls are found by object name among the owner's children, without
// regard to case: line edits, memos (QPlainTextEdit, QTextEdit), radio groups (a QGroupBox of QRadioButtons,
// items in their order) and check boxes ("ChbAtivo:AI" stores A checked and I unchecked; "SN" by default).
// A line edit with an input mask is not an edit here: screens keep a hidden plain edit in its position.
//
// Nothing is asked or shown while the connection holds a transaction: inside one (the caller's), a refusal or
// a database error is thrown (db::DbError) for the caller to show after its rollback; outside, it is shown
// through the error path of MensagensErro. So a caller that opens a transaction checks first
// (verify_required, verify_values, Usos, ConfirmaExclusao) and then saves or deletes.
//
// Asks "Confirma a Exclusão ?"; on No tells "Exclusão Cancelada!" and returns false.
bool ConfirmaExclusao();

class TDBInterFace : public QObject {
    Q_OBJECT

public:
    enum TMode { moExact, moNear, moNext, moPrior, moFirst, moLast, moByPass };

    explicit TDBInterFace(QWidget* owner);

    // The bound data set: a table for every mode; another data set (a query) with moByPass only.
    void setDataSet(db::DataSet* dataSet) { dataSet_ = dataSet; }
    db::DataSet* Table() const { return dataSet_; }
    // The index-field list of the bound table; empty without one.
    QString IndexFieldNames() const;

    const QStringList& KeyStrings() const { return keyStrings_; }
    void setKeyStrings(const QStringList& names) { keyStrings_ = names; }
    const QStringList& WindowsStrings() const { return windowsStrings_; }
    void setWindowsStrings(const QStringList& names) { windowsStrings_ = names; }
    const QStringList& RequiredFields() const { return requiredFields_; }
    void setRequiredFields(const QStringList& entries) { requiredFields_ = entries; }

    TMode Mode() const { return mode_; }
    void setMode(TMode mode) { mode_ = mode; }
    // True when the last locate positioned a record it was looking for.
    bool Seek() const { return seek_; }
    void setSeek(bool seek) { seek_ = seek; }

    // Opens the table when closed, locates by Mode and shows the record; without one every bound control but
    // the key edits is blank.
    void Display();
    // Positions the data set as Mode says; the result is kept in Seek.
    bool locate(db::DataSet& dataSet);
    // Writes the controls into the record the key names (a new one when there is none); shows a failure and
    // returns false. Without keep the controls are cleared after the save.
    bool save(bool keep);
    void Clear(bool keepKeys);
    // Deletes the record the key names, after "Confirma a Exclusão ?" unless noAsk. A record that other
    // tables refer to (Usos) is not deleted: the message names the screens that use it.
    bool Delete(bool noAsk);
    // `drawnLater`, when given, is a key control whose value the save draws itself: blank is not missing.
    bool verify_required(bool silent, const QWidget* drawnLater = nullptr);
    // The typed text of every bound edit converts to its field (integer, number with the program's decimal
    // separator, date, time); the first that does not is named in a message and focused.
    bool verify_values(bool silent);
    // The tables whose rows refer to the record the key names (the server's delete guard); empty when none
    // does or the key names no record.
    QStringList Usos();
    // Whether the key edits name the table's current record (the one the screen shows).
    bool keyIsCurrent() const;

    // The control bound to a name of the lists (nullptr when there is none of a known kind).
    QWidget* control(const QString& name) const;
    // The caption of the bound field a database error names (its column, or a column of its constraint), for the
    // error path's message; empty when it names none of them. Called after the rollback.
    QString RotuloDoErro(const std::exception& e) const;

private:
    db::TableDataSet& table() const;
    bool locateKey(db::TableDataSet& table);
    void openTable();
    QString fieldText(int field) const;
    void writeField(int field, QWidget* w, const QString& entry);
    QStringList usesOfCurrent(db::TableDataSet& table) const;
    bool inTransaction() const;
    // Shows a refusal, or throws it while a transaction is open.
    void refuse(const QString& message) const;
        // The caption of an edit: its required-field caption, else the text of the label it is the buddy of.
    QString captionOf(QWidget* w) const;

    QPointer<QWidget> owner_;
    QPointer<db::DataSet> dataSet_;
    QStringList keyStrings_;
    QStringList windowsStrings_;
    QStringList requiredFields_;
    TMode mode_ = moExact;
    bool seek_ = false;
};
