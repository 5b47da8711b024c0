#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The hub's small dialogs that post movements of no receipt on its bulletin (the cash data module's current
// one): miscellaneous payments and their reversals, cash differences, deposits for the DG and balance
// transfers. Every check and question comes before the one server call that posts; its refusal is shown after.

// "PAGAMENTOS DIVERSOS" (mode 0) / "ESTORNO DE PAGAMENTO" (mode 1). Stays open for the next operation.
class TfrmPgtDiv : public QDialog {
    Q_OBJECT
public:
    TfrmPgtDiv(QWidget* parent, int modo);

    QComboBox* wwDbCbConta;
    QRadioButton* rbTalao;
    QRadioButton* rbNotaFiscal;
    QLineEdit* EdtNumNF;
    QLineEdit* EdtNomEmp;
    QLineEdit* EdtValor;
    QPushButton* BtnConfirma;

private:
    void CarregaContas();
    void Documento();
    void Habilita();
    void SaiValor();
    void Confirma();
    int modo_;
};

// "DIFERENÇA DE CAIXA - DÉBITO" (mode 0) / "- CRÉDITO" (mode 1) on the hub's bulletin.
class TFrmDifCaixa : public QDialog {
    Q_OBJECT
public:
    TFrmDifCaixa(QWidget* parent, int numBcx, int modo);

    QLineEdit* EdtValor;
    QLineEdit* EdtHistorico;
    QPushButton* BtnOK;

private:
    void Confirma();
    int numBcx_;
    int modo_;
};

// "DEPÓSITOS PARA DG": a deposit of cash dated the day it is registered.
class TFrmDepDG : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDepDG(QWidget* parent);

    QLineEdit* EdtValor;
    QPushButton* BtnConfirma;

private:
    void Confirma();
};

// "TRANSFERIR SALDO  PARA OUTRO BCX": from the hub's bulletin to another open one of the branch.
class TFrmTrfSaldo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTrfSaldo(QWidget* parent);

    QComboBox* DkcBCX;
    QLineEdit* EdtValor;
    QPushButton* BtnConfirma;

private:
    void Confirma();
};
