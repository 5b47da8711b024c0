#pragma once

#include "platform/db/Money.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// "EMISSÃO DE NOTA FISCAL DE DEVOLUÇAO/TRANSFERÊNCIA DE EQUIPAMENTOS": an invoice of equipment that belongs to no
// sale. The items are kept on screen; "CONFIRMA EMISSÃO DA NF" registers each as a stand-alone product and makes
// the invoice (header pass, then a pass per item) in one transaction, then has it emitted.
class TFrmNFAvulsa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmNFAvulsa(QWidget* parent = nullptr);

    // 0 off, 1 on, 2 unchanged: CON&FIRMAR, &CANCELAR, E&XCLUIR, &NOVO.
    void HabilitaBotoes(int confirmar, int cancelar, int excluir, int novo);
    void LimpaItem();
    bool CarregaItem(int linha);
    void BtnConfirmarClick();
    void GravaItem();
    void RemoveItem();
    int LinhaDoProduto(const QString& codPrd) const;
    db::Money TotalProdutos() const;
    // The ICMS of the items, summed and rounded once.
    db::Money TotalICMS() const;
    void TotalizaNota();
    void CarregaCFOP();
    void BtnEmitirClick();
    // One transaction: the products, the header pass and the item passes; the invoice's code, 0 after a refusal.
    int EmiteNF();

    QLineEdit* EdtDscEqp;
    QLineEdit* EdtPrcUni;
    QSpinBox* SpeQtd;
    QComboBox* CbxOrigem;
    QComboBox* CbxTrib;
    QLineEdit* EdtAlqICMS;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
    QPushButton* BtnExcluir;
    QPushButton* BtnNovo;
    QPushButton* BtnPesquisar;
    QTableWidget* StgProdutos;
    QComboBox* CbxCFOP;
    QLineEdit* EdtNatureza;
    QLineEdit* EdtBasICMS;
    QLineEdit* EdtVlrICMS;
    QLineEdit* EdtBasICMSSbs;
    QLineEdit* EdtVlrICMSSbs;
    QLineEdit* EdtVlrPrd;
    QLineEdit* EdtVlrFrt;
    QLineEdit* EdtVlrSeg;
    QLineEdit* EdtVlrOut;
    QLineEdit* EdtVlrIPI;
    QLineEdit* EdtVlrTot;
    QLineEdit* EdtQtdVol;
    QLineEdit* EdtEsp;
    QLineEdit* EdtMar;
    QLineEdit* EdtNum;
    QLineEdit* EdtPesBru;
    QLineEdit* EdtPesLiq;
    QLineEdit* EdtNomTrp;
    QComboBox* CbxFrete;
    QLineEdit* EdtPlaca;
    QComboBox* CbxUFVeiculo;
    QComboBox* CbxUF;
    QLineEdit* EdtCGCCPF;
    QLineEdit* EdtEndereco;
    QLineEdit* EdtMunicipio;
    QLineEdit* EdtInscEst;
    QPushButton* BtnEmitir;

private:
    void MontaTela();
    bool ValorRodape(QLineEdit* campo, const QString& mensagem);

    int linhaAtual_ = -1;
    QString codigo_ = QStringLiteral("<Novo>");
};
