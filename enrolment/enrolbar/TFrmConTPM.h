#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDkcNiveis;

namespace db {
class QueryDataSet;
}

// "TPM - TABELA DE PREÇOS DAS MENSALIDADES": every payment plan of a level in a period with its instalment value
// without and with the discounts and the due date of each instalment; a plan is chosen from it. Reads only.
class TFrmConTPM : public QDialog {
    Q_OBJECT

public:
    explicit TFrmConTPM(QWidget* parent = nullptr);
    ~TFrmConTPM() override;

    // Inputs (PeriodoTPM in shown form); SiglaNivel, EsquemaVencto and DatasVencto are also outputs.
    QString PeriodoTPM;
    QString SiglaNivel;
    int CodAluno = 0;
    int CodCurso = 0;
    int NumNivel = 0;
    int NumTurma = 0;
    int PlanoAtual = 0;
    double Desconto = 0;
    double DescontoAdc1 = 0;
    double DescontoAdc2 = 0;
    double DescontoAdc3 = 0;
    QString EsquemaVencto;
    // Due dates of instalments 2..plan (index 0 is instalment 2), dd/MM/yyyy.
    QStringList DatasVencto;
    QString Origem;
    // The day the Lirvane due dates start from: the server's date unless the caller sets one.
    QDate DataBase;

    // Outputs.
    bool Selecionou = false;
    int PlanoEscolhido = 0;
    QString DescTPM;
    double DescontoTotal = 0;

    void MontaTabela();
    // Checks the discounts and fills the discounted column; false when a discount is refused or the total passes 100 %.
    bool CalculaDescontos();
    void Seleciona();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    bool periodoLirvane() const;
    QString periodoGuardado() const;
    QString numero(qint64 centavos) const;
    void DescontoAlterado(QLineEdit* edit, bool esvaziaRecusado);
    void BtnAlterarVenctoClick();
    int linhaAtual() const;
    // Package simulation of the information service, on the session's work table.
    bool nivelNoPacote() const;
    void BtnGravarPacClick();
    void BtnExcluirPacClick();
    void BtnPesqPacClick();

    TDkcNiveis* DkcNiveis;
    QFrame* PanNivel;
    QComboBox* CbFlgDatVen;
    QFrame* PnlDesconto;
    QLineEdit* EdtDesc;
    QLineEdit* EdtDescAdc1;
    QLineEdit* EdtDescAdc2;
    QLineEdit* EdtDescAdc3;
    QLineEdit* EdtPerDesTot;
    QTableWidget* StgTPM;
    QLabel* LblVencimento;
    QLabel* LblMensagem;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;
    QFrame* PanBtnAlterarVencto;
    QPushButton* BtnAlterarVencto;
    QGroupBox* GrbPacMat;
    QPushButton* BtnGravarPac;
    QPushButton* BtnExcluirPac;
    QPushButton* BtnPesqPac;
    db::QueryDataSet* QryNiveis10;
    QString tipoCurso_;
    bool montando_ = false;
};
