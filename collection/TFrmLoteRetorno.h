#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tolbrin {

class EscolhaArquivoRetorno;
struct RetornoPreparado;
struct RetornoProcessado;

// "PROCESSAR RETORNO DE COBRANÇA": settles a bank return file of the return folder. The preconditions, the check
// of the file and the question about a lower notice come first; then one transaction records the return, frees
// the rejected titles, books the liquidations and counts the accepted titles; after the commit the file moves
// into "OLD" and the problems are reported.
class TFrmLoteRetorno : public QDialog {
    Q_OBJECT

public:
    explicit TFrmLoteRetorno(QWidget* parent = nullptr);

    // The return folder's "CB*.RET" files.
    void AtualizaLista();
    void Processa();

private:
    bool prepara(int& bcx, RetornoPreparado& p);
    void relata(const RetornoPreparado& p, const RetornoProcessado& r, int bcx);
    void limpa();

    QString pasta_;
    EscolhaArquivoRetorno* escolha_;
    QPushButton* BtnGravar;
    QLineEdit* EdtBCX;
    QLineEdit* Edit1;
    QLabel* PnSequencia;
    QCheckBox* passos_[5];
};

}  // namespace tolbrin
