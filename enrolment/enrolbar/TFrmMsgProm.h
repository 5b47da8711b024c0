#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "MENSAGEM PROMOCIONAL": the text printed at the foot of the collective pre-enrolment receipts, kept on the
// branch's parameter row. OK is enabled by a change of the text.
class TFrmMsgProm : public QDialog {
    Q_OBJECT

public:
    explicit TFrmMsgProm(QWidget* parent = nullptr);

    void Grava();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* MemMsgPrmPMC;
    QPushButton* BtnGravar;
    bool carregado_ = false;
};
