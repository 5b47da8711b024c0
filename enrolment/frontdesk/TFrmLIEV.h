#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TDkcNiveis;

namespace db {
class DataSetModel;
class QueryDataSet;
}

// "LIEV - LISTA DE INTERESSADOS / ESPERA DE VAGA": the people who asked about a level and did not enrol, by
// period, kind, level and shift; entries are added, changed, deleted and handed over to the enrolment bar.
class TFrmLIEV : public QDialog {
    Q_OBJECT

public:
    explicit TFrmLIEV(QWidget* parent = nullptr);

    // Set by the openers. Periodo in shown form ("9/9999" for the Lirvane line).
    QString Periodo;
    QString Modo;
    QString NomeInteressado;
    QString DescTurma;
    int CodCurso = 0;
    int NumNivel = 0;
    int PlanoPgto = 0;
    QString Turno;

    // Eight actions in order: future period, hand-over, new, alter, delete, print, vacancy letter, change
    // letter; 0 disable, 1 enable, 2 leave.
    void HabilitaBotoes(const QList<int>& estados);
    void CarregaLIEV();
    void IncluiLIEV();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool lirvane() const;
    QString periodoGuardado() const;
    QString tipo() const;
    QString turnoMarcado() const;
    bool linhaAtual();
    void RdbCurRegClick();
    void RdbCurLVClick();
    void abreNiveis();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnPreMatClick();
    void BtnLIFutClick();
    void CbxPerFutClick();
    void wwDbgLIEVDblClick(const QModelIndex& indice);
    void BtnImprimirClick();
    void ImprimeCarta(bool vaga, bool avisaSemLinha);

    QButtonGroup* tipos_;
    QButtonGroup* turnos_;
    QRadioButton* RbtLI;
    QRadioButton* RbtLEV;
    TDkcNiveis* DkcNiveis;
    QGroupBox* GrbTurno;
    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QLabel* LblPeriodo;
    QComboBox* CbxPeriodo;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnNovo;
    QPushButton* BtnLIFut;
    QPushButton* BtnPreMat;
    QFrame* PanPeriodo;
    QComboBox* CbxPerFut;
    QPushButton* BtnImprimir;
    QTableView* wwDbgLIEV;
    QLabel* LbQtdReg;
    QPushButton* LblImprimir;
    QPushButton* LblImprMud;
    db::QueryDataSet* QryNiveis1;
    db::QueryDataSet* wwQryLIEV;
    db::QueryDataSet* QryCountLIEV;
    db::DataSetModel* modelo_;
    QString NomeLocalizar;
    bool MudandoCurso = false;
};
