#pragma once

#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;

// "SELEÇÃO PARA IMPRIMIR A FICHA DE CHAMADA": the date the printout starts at.
class TFrmPIFCH : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPIFCH(QWidget* parent = nullptr);
    QDate Data() const;
    void BtnOkClick();

    QLineEdit* wwDclDatFCH;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
};
