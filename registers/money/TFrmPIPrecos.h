#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QRadioButton;

// The selection of the monthly-fee report: the chosen group or every group, and one of their validity dates
// (the latest preselected).
class TFrmPIPrecos : public QDialog {
    Q_OBJECT

public:
    // numPer in stored form; codGrp 0 when no group was chosen.
    TFrmPIPrecos(const QString& numPer, int codGrp, const QString& dscGrp, bool cursoLinha, QWidget* parent = nullptr);

    // 99 for every group.
    int Grupo() const;
    QDate Vigencia() const;

private:
    void CarregaVigencias();

    QString numPer_;
    int codGrp_;
    QRadioButton* RbtGrupo;
    QRadioButton* RbtTodos;
    QComboBox* CbxVigencia;
};
