#pragma once

#include "reports/expenses/FaixasRemuneracao.h"

#include <QWidget>

class CampoData;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "RELATÓRIO DE MATRÍCULAS POR FAIXAS DE REMUNERAÇÃO": the enrolments each employee made by pay band, counted by
// the server into the session's TbUsuFxa at "&ATUALIZAR" and read from there until the next one or the close.
class TFrmPIMatFxaRem : public QWidget {
    Q_OBJECT

public:
    explicit TFrmPIMatFxaRem(QWidget* parent = nullptr);
    ~TFrmPIMatFxaRem() override;

    // The choice as "&ATUALIZAR" sends it: the languages ("T" for all three), the period, the previous period,
    // the base date and the summer-course choice.
    faixas::Selecao Selecao() const;
    void BtnAtualizarClick();
    void BtnImprimirClick();
    // The bands of the employee of the grid's row.
    void MostraFaixas(int linha);

private:
    bool PrimeiroPeriodo() const;
    void EscolhePeriodo();
    void EscolheIdioma(QCheckBox* marcada);
    void LimpaResultado();
    QString PeriodoAnterior() const;

    QComboBox* CbxPeriodo;
    QComboBox* CbxPeriodoAnt;
    QCheckBox* ChbIng;
    QCheckBox* ChbEsp;
    QCheckBox* ChbPor;
    QCheckBox* ChbPer1;
    CampoData* wwDclDatBas;
    QLineEdit* EdtTotMat;
    QLineEdit* EdtTotLiq;
    QLineEdit* EdtTotVlr;
    QTableWidget* DbgFuncionarios;
    QTableWidget* DbgFaixas;
    QPushButton* BtnImprimir;
    QList<faixas::Funcionario> funcionarios_;
    bool atualizado_ = false;
};
