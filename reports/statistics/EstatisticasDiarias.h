#pragma once

#include "reports/statistics/TFrmEstatistica.h"

class CampoData;
class QRadioButton;

// "EDMA - ESTATÍSTICA DIÁRIA DE MATRÍCULAS": new and old students per enrolment day for one day or an interval
// and the languages chosen, each day with the count accumulated from the period's start.
class TFrmEDMA : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmEDMA(QWidget* parent = nullptr);
    QTableWidget* Grade() const { return DbgeEDMA; }

protected:
    void MostraEstatistica() override;

private:
    void EscolheSelecao();

    CaixaIdiomas* idiomas_;
    QRadioButton* RbtDatMat;
    QRadioButton* RbtIntervalo;
    CampoData* wwDlcDatMat;
    CampoData* wwDlcDatIni;
    CampoData* wwDlcDatFim;
    QTableWidget* DbgeEDMA;
    BarraTotais* PanTotais;
};

// "ENNA - ESTATÍSTICA DE NOVOS POR NÍVEL DE ADMISSÃO": the new students per level of admission.
class TFrmENNA : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmENNA(QWidget* parent = nullptr);
    QTableWidget* Grade() const { return DbgeENNA; }
    report::PageModel GeraImpressao() const override;

protected:
    void MostraEstatistica() override;

private:
    CaixaIdiomas* idiomas_;
    QTableWidget* DbgeENNA;
    BarraTotais* PanTotais;
    QLabel* PanARENov;
    QLabel* PanARCNov;
    // The course of each row shown: the report rules off each course's first level.
    QList<int> cursos_;
    // The ARE and ARC of each row shown, as the query gave them: the report's shares are of these.
    QList<std::pair<double, double>> novos_;
};
