#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

// "REAJUSTE DE LIVROS": raises or reduces every book price by a percentage, on the server, in one transaction.
class TFrmReajLivro : public QDialog {
    Q_OBJECT

public:
    explicit TFrmReajLivro(QWidget* parent = nullptr);
    // Runs the readjustment typed; false (the dialog stays) when it was refused.
    bool Reajusta();

private:
    QLineEdit* EdtPerReaj;
    QRadioButton* RdbAumento;
    QRadioButton* RdbReducao;
};

// "VARIÁVEIS PARA CÁLCULO DE PREÇOS DE LIVROS": the sale variables of the parameter row.
class TFrmPrmPrcLiv : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPrmPrcLiv(QWidget* parent = nullptr);
    // Writes the variables typed; false (the dialog stays) when one is not a number.
    bool Grava();

private:
    QLineEdit* EdtCstFrt;
    QLineEdit* EdtLuc;
    QLineEdit* EdtNumParVndPrz;
    QLineEdit* EdtAcrVndPrz;
    QLineEdit* EdtDesCjt;
};
