#pragma once

#include <QDate>
#include <QDialog>

class CampoData;
class QPushButton;
class QVBoxLayout;

// The shape of the dialogs that take a pre-enrolment's validity date: the date field (its button drops the
// date picker), GRAVAR, enabled while the field holds text, and CANCELAR. Leaving the field for anything but
// CANCELAR checks the date; GRAVAR runs the dialog's own Grava.
class DialogoValidade : public QDialog {
    Q_OBJECT

public:
    CampoData* wwDclDatVal;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;

    // Whether the typed date is valid and not before the server's date; says why not and focuses the field.
    bool ValidaValidade();
    QDate Validade() const;
    virtual void Grava() = 0;
    // A cancelled dialog checks nothing: the date typed is dropped before the field loses its focus.
    void reject() override;

protected:
    DialogoValidade(QWidget* parent, const QString& nome, const QString& titulo);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Controls of a dialog go between the date field and the buttons.
    void adiciona(QWidget* controle);

private:
    QVBoxLayout* layout_;
};
