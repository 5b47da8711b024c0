#pragma once

#include <QDate>
#include <QDialog>

class QLineEdit;

// "DIGITE A SENHA": the teacher types his own program password to confirm an extra lesson for payment. The
// server checks it and stores the confirmation in the same call; after three wrong passwords the prompt
// closes (the server then blocks the teacher's confirmations for a while).
class TFrmSnhPro : public QDialog {
    Q_OBJECT

public:
    // The stored lesson to confirm.
    struct Aula {
        QString numPer;
        int codCur = 0, numNiv = 0, numTur = 0;
        QDate datAul;
        int codPro = 0;
    };
    explicit TFrmSnhPro(QWidget* parent = nullptr);

    // 0 confirmed, 1 the teacher is not a program user, 2 not an active one, 3 not confirmed (cancelled,
    // wrong passwords or blocked).
    int Verifica(const Aula& aula);

private:
    void BtnOKClick();

    Aula aula_;
    QLineEdit* EdtNomHor;
    QLineEdit* EdtDscSnh;
    int falhas_ = 0;
};
