#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TListOpeBcx;

// "OPERAR CAIXA": the cashier's working screen on one open bulletin. It owns the basket while it lives, shows
// what the basket holds, and opens every cash operation from its bar; each operation first checks that the
// bulletin is still open and closes the hub when it is not. The screens of the operations are reached through
// the screen registry (keyed by their form, with the mode after a colon) and stay disabled until they exist.
class TfrmOCX : public QDialog {
    Q_OBJECT
public:
    // Style 0: an MDI child; 1: a form the caller shows modally. codAlu: the student the financial record
    // starts on the first time (-1 none).
    TfrmOCX(QWidget* parent, int numBcx, int estilo, int codAlu);
    ~TfrmOCX() override;

    // Whether the bulletin could be read.
    bool Valido() const { return valido_; }
    TListOpeBcx& Cesta() { return *cesta_; }
    void AtualizaResumo();
    void AtualizaAlunos();

    QLineEdit* EdtBCX;
    QLineEdit* EdtCCF;
    QLineEdit* EdtData;
    QLineEdit* EdtOperador;
    QListWidget* LbxAlunos;
    QLabel* lblMensalidades;
    QLabel* lblLivros;
    QLabel* lblTaxas;
    QLabel* lblOutrosProdutos;
    QLabel* lblTotalReceber;
    QLabel* lblTotRcb1pc;
    QLabel* lblTotRcb2pc;
    QLabel* lblTotRcb3pc;
    QPushButton* SpbReceber;
    QPushButton* SpbCancelar;

    void done(int resultado) override;

private:
    QPushButton* botao(const char* nome, const QString& texto, const QString& dica, bool habilitado,
                       std::function<void()> acao, bool verificaBcx = true);
    QPushButton* botaoTela(const char* nome, const QString& texto, const QString& dica, const QString& tela,
                           bool atualiza = false);
    // The bulletin is still open and loaded in the cash data module; otherwise the hub closes.
    bool Confere(bool verificaBcx);
    void FechaSemPerguntar();
    void AbreFF();
    void Receber();
    void CancelarTudo();
    void IncorporarSaldo();
    void ExibirBcx();
    void Finaliza();

    int NumBcxOCX;
    int CodAluInicial;
    bool PrimeiraFF = true;
    bool ReabreFM = false;
    bool valido_ = false;
    bool semPergunta_ = false;
    bool finalizado_ = false;
    std::unique_ptr<TListOpeBcx> cesta_;
};
