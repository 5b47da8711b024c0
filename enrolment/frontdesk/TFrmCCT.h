#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace db {
class DataSetModel;
class QueryDataSet;
}
namespace report {
struct PageModel;
}

// "CCT - CONTROLE DE CLASSIFICAÇÃO POR TESTE": the candidates of a classification test of a period. From the
// menu (Modo "M") a working list; from the placement (Modo "E") its own modal window opened into a new
// candidate, whose classification goes back to the information service.
class TFrmCCT : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCCT(QWidget* parent = nullptr);
    ~TFrmCCT() override;

    static TFrmCCT* FrmCCT;

    QString Modo = QStringLiteral("M");
    // Stored form; set by the placement.
    QString Periodo;
    QPointer<QDialog> Chamador;
    // The candidate last included during this visit (mode "E").
    QString NomeAluno;
    QString SiglaClassificada;

    // "&NOVO", "&ALTERAR", "&EXCLUIR", "&IMPRIMIR": 0 disable, 1 enable, 2 leave.
    void HabilitaBotoes(const QList<int>& estados);
    void CarregaCCT();
    void IncluiCCT();
    bool Lirvane() const;
    QString PeriodoGuardado() const;
    QString PeriodoMostrado() const;
    // The list as shown.
    report::PageModel Relatorio();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    bool linhaAtual();
    void RdbCurRegClick();
    void RdbCurLVClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnBIClick();
    void BtnImprimirClick();
    // Hands a candidate and its level to the information service and closes the placement.
    void DevolveAoEnquadramento(const QString& nome, const QString& nivel);

    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QLabel* LblPeriodo;
    QComboBox* CbxPeriodo;
    QTableView* GrdCCT;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnNovo;
    QPushButton* BtnImprimir;
    QPushButton* BtnBI;
    db::QueryDataSet* QryCCT;
    db::DataSetModel* modelo_;
    bool devolvido_ = false;
};
