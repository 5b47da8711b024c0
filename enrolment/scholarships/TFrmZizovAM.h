#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDkcNiveis;

namespace db {
class QueryDataSet;
}
namespace report {
struct PageModel;
}

// "CADASTRO ZIZOV AM - AUTORIZAÇÕES DE MATRÍCULA": the authorisations for students sent by a company. Every
// statement binds the session's branch, so another branch's rows are never reached; the right MitSECEXAM is
// needed to open, save and delete.
class TFrmZizovAM : public QWidget {
    Q_OBJECT

public:
    explicit TFrmZizovAM(QWidget* parent = nullptr);

    static constexpr const char* kDireito = "MitSECEXAM";
    static bool TemDireito();
    // The printed authorisation, as stored: read again by key and branch (empty when it is not the branch's).
    static report::PageModel Autorizacao(const QString& numPer, int codAM);

    // GRAVAR, CANCELAR, EXCLUIR, NOVO, IMPRIMIR: 0 disable, 1 enable, 2 leave.
    void HabilitaBotoes(int gravar, int cancelar, int excluir, int novo, int imprimir);
    void MarcaAlteracao();
    void PreencheValoresIniciais();
    // Shows the branch's authorisation of the key; false when there is none.
    bool Mostra(const QString& numPer, int codAM);
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnLimparClick();
    void BtnCancelarClick();
    void PesquisaAutorizacao();
    void BtnImprimirClick();

private:
    QString NomeEmitente() const;
    bool ValidaCampos();
    void estadoMostrado();
    void estadoNovo();
    void pagadorMudou(bool porAluno);

    QLineEdit* EdtDatAM;
    QLineEdit* EdtNomAlu;
    QComboBox* DkcEmpresas;
    TDkcNiveis* DkcNivel;
    QFrame* PnPeriodo;
    QComboBox* CbxNumPer;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QFrame* PnDesc;
    QLabel* LblDesc;
    QLineEdit* EdtPerDsc;
    QLineEdit* EdtNomEmi;
    QLineEdit* EdtDatMat;
    QLineEdit* EdtCodAM;
    QPushButton* BtnGravar;
    QPushButton* BtnExcluir;
    QPushButton* BtnLimpar;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancelar;
    QPushButton* ConsBtn;
    db::QueryDataSet* QryNiveis6;
    // The key of the authorisation on screen while it is a stored one.
    QString numPer_;
    int codAM_ = 0;
    bool RegistroGravado = false;
    bool Navegando = false;
};
