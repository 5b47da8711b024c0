#pragma once

#include "reports/statistics/TFrmEstatistica.h"

class QLabel;

// "EMAMEG - ESTATÍSTICA DE MATRÍCULA MÉDIA - GERAL": classes, ARE, ARC and their averages per class by language.
class TFrmEMAMEG : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmEMAMEG(QWidget* parent = nullptr);

protected:
    void MostraEstatistica() override;

private:
    QTableWidget* StgEMAMEG;
};

// "EPP - ESTATÍSTICA DE PERMANÊNCIA DE PERÍODOS": the average periods studied by age at the first enrolment;
// no period, its own stamp.
class TFrmEPP : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmEPP(QWidget* parent = nullptr);

protected:
    void MostraEstatistica() override;
    QStringList ArgumentosAtualizacao() const override { return {}; }
    QString Carimbo() const override { return carimbo_; }

private:
    QTableWidget* StgEPP;
    QString carimbo_;
};

// "EMM - EST. MÁXIMO DE MATRÍCULAS": new and old students counted live from the enrolments when refreshed,
// which stamps the moment; showing a period counts nothing.
class TFrmEMM : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmEMM(QWidget* parent = nullptr);

protected:
    void MostraEstatistica() override;
    QStringList ArgumentosAtualizacao() const override { return {Codigo(), PeriodoGravado()}; }
    QString Carimbo() const override;
    void DepoisDeAtualizar() override;

private:
    QLabel* PanNovos;
    QLabel* PanAntigos;
    QLabel* PanTotal;
    bool contado_ = false;
};

// "EAI - ESTATÍSTICA DE ATENDIMENTOS PARA INFORMAÇÕES": the contacts one by one and the totals per level.
class TFrmEAI : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmEAI(QWidget* parent = nullptr);

protected:
    void MostraEstatistica() override;

private:
    QTableWidget* DbgLog;
    QTableWidget* DbgEAI;
    QLabel* LbTotEAI;
};
