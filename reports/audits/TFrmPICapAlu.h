#pragma once

#include "platform/report/PageModel.h"

#include <QVariantList>
#include <QWidget>

class CampoData;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "RELATÓRIO DE CAPTAÇÃO DE ALUNOS": the students captured in a period up to a base day (new students and former
// ones, received transfers included, and old ones too when the first period counts as a summer course), numbered in
// enrolment order, with the report. Any change of the selection clears the result.
class TFrmPICapAlu : public QWidget {
    Q_OBJECT

public:
    explicit TFrmPICapAlu(QWidget* parent = nullptr);

    QComboBox* CbxPeriodo;
    QComboBox* CbxNumPerAnt;
    CampoData* wwDclDatBas;
    QCheckBox *ChbGeral, *ChbCurEsp;
    QCheckBox *ChbIngles, *ChbEspanhol, *ChbPortugues;
    QCheckBox* ChbPer1;
    QPushButton* PanCadCurEsp;
    QPushButton* BtnAtuEst;
    QPushButton* BtnImprimir;
    QTableWidget* GrdCapAlu;
    QLabel* LblTotQtdAlu;

    const QList<QVariantList>& Linhas() const { return linhas_; }
    bool PrimeiroPeriodo() const;
    // The previous period the computation passes (shown form; empty when there is none).
    QString PeriodoAnterior();
    // Asks and computes; false when nothing was computed.
    bool Atualizar();
    // The report of the rows shown (reads the server's clock: throws db::DbError).
    report::PageModel Relatorio() const;
    void Imprimir();

private:
    void Invalida();
    void PeriodoMudou();
    void IdiomaMarcado(QCheckBox* idioma, bool marcado);
    void Per1Mudou();
    void Mostra();

    QList<QVariantList> linhas_;
};
