#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TDkcNiveis;

namespace db {
class QueryDataSet;
}
namespace report {
struct PageModel;
}

// "SELEÇÃO PARA IMPRIMIR OPÇÕES": the period and level of the information sheet the front desk prints.
class TFrmPIAtdInf : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPIAtdInf(QWidget* parent = nullptr);

    // Shown form; in and out.
    QString Periodo;
    QString SiglaNivel;
    // Out: the chosen level as "acronym - course".
    QString NivelCurso;
    bool ImprimeProfessores() const;
    bool PeriodoEscolhido() const;

    // The information sheet: classes (regular periods), books and payment plans of the level, with the plans'
    // values less the total discount and their due dates in the scheme.
    static report::PageModel Ficha(const QString& periodo, bool comPeriodo, const QString& sigla, const QString& nivelCurso,
                                   bool professores, const QString& esquema, double descontoTotal);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnOKClick();
    bool lirvane() const;

    QLabel* LblPeriodo;
    QComboBox* CbxPeriodo_Sel;
    TDkcNiveis* DkcNiveis;
    QLabel* LblProfessor;
    QRadioButton* RdbSim;
    QRadioButton* RdbNao;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;
    db::QueryDataSet* QryNiveis1;
};
