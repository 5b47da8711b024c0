#pragma once

#include <QDialog>

class CampoData;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSetModel;
class QueryDataSet;
}

// "CONSULTAS DE CHEQUES": the branch's cheques by number, bulletin, consolidated cash, student, deposit day and
// type, with the deletion of a cheque still to be deposited (right "BbtExcCheque").
class TFrmConsCheques : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConsCheques(QWidget* parent = nullptr);
    ~TFrmConsCheques() override;

    QLineEdit* EdtNumChq;
    QLineEdit* EdtNumBCX;
    QLineEdit* EdtNumCCF;
    QLineEdit* wwDlcCodAlu;
    QLineEdit* EdtNomAlu;
    CampoData* wwDlcDiaUnico;
    QCheckBox* ChbChqDev;
    QPushButton* BtnExeQry;
    QPushButton* BbtExcCheque;
    QPushButton* PanCCP;
    QTableView* DbgCheques;

    // Runs the search with the filters typed; false when a filter is not valid (nothing ran).
    bool Procura();
    void ExcluiCheque();

private:
    void ProcuraAluno();
    void MostraNomeAluno();
    void LimpaFiltros();
    void AbreCCP();

    db::QueryDataSet* QryCheques;
    db::DataSetModel* modelo_;
};
