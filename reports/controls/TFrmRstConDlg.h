#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Digite o Resultado do Contato": the second call's contact result, at most 60 characters, preset with the
// current text.
class TFrmRstConDlg : public QDialog {
    Q_OBJECT

public:
    explicit TFrmRstConDlg(const QString& atual, QWidget* parent = nullptr);

    QLineEdit* EdtRstCon;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;
};
