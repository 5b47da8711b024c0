#pragma once

#include <QDialog>
#include <QWidget>

namespace db {
class QueryDataSet;
class DataSetModel;
}
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// "CADASTRO DE PROFESSORES PARA SUBSTITUIÇÃO": per period, the teachers who can substitute a colleague, with
// the free shifts of each weekday and the networks they substitute in; a period's list is copied to a later
// one through the server.
class TFrmDspProf : public QWidget {
    Q_OBJECT

public:
    explicit TFrmDspProf(QWidget* parent = nullptr);

private:
    QString periodo() const;
    void Recarrega(int codPro = 0);
    void HabilitaBotoes();
    void Edita(bool novo);
    void BtnExcluirClick();
    void BtnImprimirClick();
    void Transfere();

    QComboBox* CbxPeriodo;
    QTableView* wwDbgDspProf;
    QTableView* wwDbgNivEns;
    QPushButton *BtnNovo, *BtnAlterar, *BtnExcluir, *BtnImprimir;
    db::QueryDataSet* wwQryDspProf;
    db::QueryDataSet* wwQryNivEns;
    db::DataSetModel* modelo_;
    db::DataSetModel* modeloNiveis_;
};

// One entry of the list: the teacher, the shifts "M", "T", "N" checked per weekday and the two networks. The
// teacher of a new entry is chosen through the teacher search; an entry to alter keeps its teacher.
class TFrmCadDspProf : public QDialog {
    Q_OBJECT

public:
    // A new entry of the period, or the teacher's entry of the period to alter.
    TFrmCadDspProf(const QString& numPer, int codPro, QWidget* parent = nullptr);
    // Loads the entry and shows the dialog modally; an entry to alter that is gone (deleted at another
    // workstation) is said and the dialog closes unshown.
    int Executa();
    int CodPro() const { return codPro_; }

private:
    bool Carrega();
    void EscolheProfessor();
    void BtnOKClick();
    bool Alteracao() const { return alteracao_; }

    QString numPer_;
    int codPro_;
    bool alteracao_;
    QLineEdit* wwDlcProfessor;
    QList<QList<QCheckBox*>> turnos_;
    QCheckBox *ChbFlgPX, *ChbFlgQB;
    QPushButton* ok_;
};
