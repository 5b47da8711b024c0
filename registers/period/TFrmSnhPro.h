#pragma once

#include <QDate>
#include <QDialog>

class QLineEdit;

namespace db {
class Connection;
}

// "DIGITE A SENHA": the teacher types his own program password to confirm an extra lesson for payment. The
// server checks it as it checks a login, and only the teacher's own session stores the confirmation; after
// three wrong passwords the prompt closes (the server then blocks the teacher's confirmations for a while).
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

    // What OK does: the user's connection starts the attempt and a session of the teacher's login, opened with
    // the typed password, confirms the lesson. 0 confirmed, 1 the teacher is not a program user, 2 not an
    // active one, 4 wrong password, 5 his confirmations blocked. Throws DbError.
    static int Confirma(db::Connection& usuario, const Aula& aula, const QString& senhaDigitada);

private:
    void BtnOKClick();

    Aula aula_;
    QLineEdit* EdtNomHor;
    QLineEdit* EdtDscSnh;
    int falhas_ = 0;
};
