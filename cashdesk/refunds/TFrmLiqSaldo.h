#pragma once

#include "cashdesk/TfrmOpeRcb.h"
#include "platform/db/Money.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// One balance chosen for settlement (TDebCre): the student's, of a period, course and level, its direction
// ("D" debit, otherwise credit) and its value as the list shows it.
struct TDebCre {
    int Cod_Alu = 0;
    QString Num_Per;
    int Cod_Cur = 0;
    int Num_Niv = 0;
    QString Flg_DebCre;
    db::Money Vlr;
};

// "RECEBIMENTO DE SALDO": the payment entry's grid for a debit received on its own. It checks its lines and
// asks about change, and writes nothing: on OK its cheques wait in Cheques for the settlement's booking.
class TFrmRcbSaldo : public TfrmOpeRcb {
public:
    TFrmRcbSaldo(QWidget* parent, db::Money totReceber, int numBcx);

    QLineEdit* EdtTotRec;
    QByteArray Cheques;

protected:
    void Recebe(const QString& codigo, db::Money total) override;
};

// "LIQUIDAR SALDO DEB/CRE ISOLADAMENTE": a student's debit/credit balances; one is chosen and settled on its
// own, a debit received through "RECEBIMENTO DE SALDO", a credit paid out, then its document is emitted.
class TFrmLiqSaldo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLiqSaldo(QWidget* parent);

    // Leaving the code: the student's name is read and his balances loaded.
    void SaiCodigo();
    // Reloads the student's balances, dropping the choice.
    void CarregaSaldos();
    // A click in the tick column: chooses the row's balance when none is chosen, unchooses the chosen one.
    void Escolhe(int linha);

    QLineEdit* EdtCodAluno;
    QPushButton* BtnPesquisar;
    QLineEdit* EdtNomAluno;
    QTableWidget* wwDbgDebCre;
    QLabel* LblTotal;
    QLineEdit* EdtTotPagRec;
    QPushButton* BtnConfirma;
    QPushButton* BtnCancelar;

    QString Sentido;
    QString FlgDebCreLiq;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void PesquisaAluno();
    void CalculaTotal();
    void Confirma();
    std::optional<int> Liquida(const QByteArray& cheques);
    // The document emitted; false when the kind was not chosen.
    bool Emite(int codNF);
    TDebCre Linha(int linha) const;

    std::optional<TDebCre> escolhido_;
    // What the chosen balance comes to, as EdtTotPagRec shows it.
    db::Money total_;
};
