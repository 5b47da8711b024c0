#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "CANCELAMENTO DE NOTAS FISCAIS" / "CANCELAMENTO DE CUPOM FISCAL": one emitted document cancelled with a
// justification. An invoice goes back to the documents to emit; a coupon only while it is the printer's last,
// and the printer is told in the same transaction, which commits only when the printer took the cancellation.
class TFrmCanNF : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCanNF(QWidget* parent = nullptr);

    int CodNF = 0;
    QLabel* LblNumNF = nullptr;
    QLineEdit* EdtNumNF = nullptr;
    QLineEdit* EdtJustificativa = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnCancelar = nullptr;

    void CancelaNF();
    void CancelaCupom();

private:
    void Confirma();
};
