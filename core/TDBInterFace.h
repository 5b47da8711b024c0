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
    // Deletes the record the key names, after "Confirma a Exclusão ?" unless noAsk.
    bool Delete(bool noAsk);
    bool verify_required(bool silent);

    // The control bound to a name of the lists (nullptr when there is none of a known kind).
    QWidget* control(const QString& name) const;

private:
    db::TableDataSet& table() const;
    bool locateKey(db::TableDataSet& table);
    void openTable();
    QString fieldText(int field) const;
    void writeField(int field, QWidget* w, const QString& entry);

    QPointer<QWidget> owner_;
    QPointer<db::DataSet> dataSet_;
    QStringList keyStrings_;
    QStringList windowsStrings_;
    QStringList requiredFields_;
    TMode mode_ = moExact;
    bool seek_ = false;
};
