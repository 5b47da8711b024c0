#pragma once

#include "platform/db/Money.h"

#include <QDialog>
#include <QString>
#include <initializer_list>

class CampoData;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TListOpeBcx;

// "OPERAÇÃO DE RECEBIMENTO": the cashier types how the person pays the hub's basket, one line per means of
// payment, and confirms. The typed total is weighed against the basket and the difference settled (change
// handed over, or kept on the student's financial record as a credit or a debit); then the cheques and the
// basket are booked on the server in one transaction, the basket is emptied and the receipt's documents are
// emitted.
class TfrmOpeRcb : public QDialog {
    Q_OBJECT
public:
    // Kinds of a line, read from its first column.
    enum Tipo { Dinheiro = 0, Cheque = 1, PreDatado = 2, Vazia = 3, Desconhecida = 4 };
    // Result of ConfereTroco.
    enum Acerto { AcertoDebito = 0, AcertoCredito = 1, AcertoNenhum = 2, AcertoCancela = 3 };
    enum Coluna { ColForma = 0, ColValor = 1, ColBanco = 2, ColAgencia = 3, ColConta = 4, ColCheque = 5, ColData = 6 };

    TfrmOpeRcb(QWidget* parent, TListOpeBcx& cesta, int numBcx, db::Money totReceber);

    bool LinhaVazia(int linha) const;
    Tipo TipoLinha(int linha) const;
    bool EhCheque(int linha) const;
    // The line's rules; a failure shows its message and puts the grid on the offending cell.
    bool ValidaLinha(int linha);
    bool ValorValido(int linha) const;
    void LimpaColunas(int linha, std::initializer_list<int> colunas);
    void LimpaGrade();
    void CalculaTotal();
    // The sum of the amounts typed in the rows, as EdtTotal shows it.
    db::Money TotalRecebido() const;
    // Weighs the typed total against the basket, asking what to do with a difference; sets the settlement
    // code ("N", "C" or "D").
    Acerto ConfereTroco(QString& codigo, db::Money total);

    const int NumBcx;
    const db::Money TotReceberRcb;
    int QtdLinhas = 0;
    int QtdPreDatados = 0;

    QTableWidget* sg1;
    QComboBox* cb1;
    CampoData* wwDlcDatDep;
    QLineEdit* EdtTotal;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Books what the checked lines pay, once every question is answered and every line passed.
    virtual void Recebe(const QString& codigo, db::Money total);
    // The cheque lines as the server's functions take them, for the payer given (-1: a person of another branch).
    QByteArray ChequesJson(int codAlu, const QString& nomAlu) const;

private:
    QString Texto(int linha, int coluna) const;
    void DefineTexto(int linha, int coluna, const QString& texto);
    void CelulaSelecionada(int linha, int coluna, int linhaAnterior, int colunaAnterior);
    bool AceitaCelula(int linha, int coluna);
    void PosicionaEditores();
    void TipoEscolhido(int indice);
    void DataEscolhida();
    void DataDigitada(const QString& texto);
    void AcrescentaLinha();
    void VaiPara(int linha, int coluna);
    void BtnOKClick();
    bool ConfereVendaPrazo();

    TListOpeBcx& cesta_;
    int LinEdicao = -1;
    int ColEdicao = -1;
    bool ajustando_ = false;
};
