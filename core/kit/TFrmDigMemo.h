#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "RESULTADO DO CONTATO": a free text shown or typed in a memo. The caller fills it, shows the dialog modally
// and reads it back after OK, which a change of the text enables.
class TFrmDigMemo : public QDialog {
    Q_OBJECT

public:
    explicit TFrmDigMemo(QWidget* parent = nullptr);

    QPlainTextEdit* MemGenerico;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
};
