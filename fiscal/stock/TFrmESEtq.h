#pragma once

#include "platform/db/Money.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

// Stock locations of a movement: 0 general, 1 secretary, 2 own consumption, 3 a cash bulletin, 4 a teacher,
// 5 outside, 6 write-off.
namespace estoque {
// The letter of an internal stock ("G", "S", "P"), empty for the other locations.
QString Letra(int local);
// "Geral", "Secretaria", "para Consumo Próprio", "CAIXA", "PROFESSOR".
QString NomeLongo(int local);
// The responsible user of an internal stock in the session (0 none).
int Responsavel(int local);
}  // namespace estoque

// "ENTRADA DE ESTOQUE PARA REVENDA - GERAL" and its siblings: one movement of product lines between two stock
// locations. The form collects the lines, checks who may move and who receives (the receiver confirms with his
// own password, on a session of his own login), then posts everything in one transaction through the server's
// SpMovEstoque and, for a return or a transfer to outside, has the exit document emitted after the commit.
class TFrmESEtq : public QDialog {
    Q_OBJECT
public:
    explicit TFrmESEtq(QWidget* parent = nullptr);

    // Opens the movement from origin to destination: false (after its message) when the user may not, else
    // shows the form modally.
    bool AbreMovimento(int origem, int destino);
    // The checks of the opening, without showing the form.
    bool Prepara(int origem, int destino);

    int Tipo() const { return tipo_; }
    QString TipMov() const { return tipMov_; }

    // Editor and grid.
    QLineEdit* wwDlcProduto;
    QPushButton* BtnPesquisarProduto;
    QSpinBox* SpeQtdPrd;
    QLineEdit* EdtDscNF;
    QLineEdit* EdtPrcCmp;
    QLabel* LblDisponivel;
    QPushButton* BtnConfirmar;
    QPushButton* BtnExcluir;
    QPushButton* BtnLimpar;
    QPushButton* BtnCancelar;
    QTableWidget* StgProdutos;
    // Header.
    QLineEdit* EdtNumNF;
    QLineEdit* wwDlcDatNF;
    QRadioButton* RbtSim;
    QRadioButton* RbtNao;
    QLineEdit* EdtNumCont;
    QRadioButton* RbtDevol;
    QRadioButton* RbtTransf;
    QRadioButton* RbtEstorno;
    QComboBox* DkcUnidade;
    QLineEdit* EdtNFSai;
    QLineEdit* EdtNumBCX;
    QComboBox* DkcNumBCX;
    QLineEdit* wwDlcProfessor;
    QPushButton* BtnPesquisarProfessor;
    QLineEdit* EdtNomUsu;
    QLineEdit* EdtSnhUsu;
    QPushButton* BtnConfES;

    // A teacher chosen: his name, his user as the one who types the password, and for a return what he holds.
    void DefineProfessor(int codPro, const QString& nomHor);
    // The product typed in the editor is looked up at the origin.
    void wwDlcProdutoExit();
    void BtnConfirmarClick();
    void BtnExcluirClick();
    void BtnConfESClick();

private:
    void MontaTela();
    void FormShow();
    void Limpa();
    void CarregaLinha(int linha);
    int LinhaDoProduto(const QString& codPrd) const;
    void AcrescentaLinha(const QString& codPrd, const QString& liv7d, const QString& tipPrd, int qtd,
                         const QString& dsc, std::optional<db::Money> prc);
    bool CarregaRetidos();
    void EscondeLinhasSemCampos();
    void EscolheBcx(int indice);
    bool ConfereCabecalho();
    // The receiver's consent: the server checks the password typed and draws it; empty after the message.
    QString Autorizacao();
    QJsonObject Cabecalho(const QString& token) const;
    QJsonArray Linhas() const;
    bool Posta(const QJsonObject& cabecalho, const QJsonArray& linhas, int& codNF, QString& tipoDoc);

    int origem_ = 0;
    int destino_ = 0;
    int tipo_ = 0;
    QString tipMov_;
    int codPro_ = 0;
    int numBcx_ = 0;
    int disponivel_ = 0;
    int linhaEditada_ = -1;
    QFormLayout* cabecalho_ = nullptr;
    QLabel* lblBcx_ = nullptr;
    QLabel* lblPreco_ = nullptr;
};
