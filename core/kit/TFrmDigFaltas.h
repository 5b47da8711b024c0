#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "DIGITAÇÃO DO Nº DE FALTAS": a student's absence count, offered to the grade-average screen and to the ZIZOV
// reports.
class TFrmDigFaltas : public QDialog {
    Q_OBJECT

public:
    explicit TFrmDigFaltas(QWidget* parent = nullptr);

    // Shows the dialog modally, empty when the count is null; the integer typed, or -2 when cancelled.
    int DigitaFaltas(int codAlu, int atual, bool nulo);

    QLineEdit* EdtNumFal;
    QLineEdit* EdtCodAlu;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

private:
    void Confirma();
};
