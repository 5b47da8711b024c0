#pragma once

#include "reports/statistics/TFrmEstatistica.h"

class CampoData;

class QRadioButton;
class QSpinBox;

// "EMD - ESTATÍSTICA DE MATRÍCULAS POR DESCONTO": the enrolments of the four discount bands, new and old, for
// the languages chosen.
class TFrmEMD : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmEMD(QWidget* parent = nullptr);
    QTableWidget* Grade() const { return StgEMD; }

protected:
    void MostraEstatistica() override;

private:
    CaixaIdiomas* idiomas_;
    QTableWidget* StgEMD;
    QLabel* PanTotGer;
    QLabel* PanTotNov;
    QLabel* PanTotAnt;
};

// "EMIS - EST. DE MATRÍCULAS POR IDADE E SEXO": the enrolments (locked ones too) in up to five age bands that
// the user types, in total and by sex; shown after "&ATUALIZAR" only.
class TFrmEMIS : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmEMIS(QWidget* parent = nullptr);
    QTableWidget* Grade() const { return StgEMIS; }
    // The bands' check; false after its message.
    bool ValidaFaixas();

protected:
    void MostraEstatistica() override;
    void DepoisDeAtualizar() override;

private:
    QList<QLineEdit*> inicio_;
    QList<QLineEdit*> fim_;
    QTableWidget* StgEMIS;
    QLabel* PanTotGer;
    QLabel* PanTotMasc;
    QLabel* PanTotFem;
};

// "EMLV - ESTATÍSTICA DE MATRÍCULAS LIRVANE": the course line's enrolments by language, active, of a year or
// of a date interval.
class TFrmEMLV : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmEMLV(QWidget* parent = nullptr);
    QTableWidget* Grade() const { return StgEMLV; }

protected:
    void MostraEstatistica() override;
    QStringList ArgumentosAtualizacao() const override;
    QString Carimbo() const override;

private:
    QRadioButton* RbtAtivas;
    QRadioButton* RdbAno;
    QRadioButton* RdbIntervalo;
    QSpinBox* SpeAno;
    CampoData* wwDlcDatIni;
    CampoData* wwDlcDatFim;
    QTableWidget* StgEMLV;
};

// "NOÇÃO DE ÍNDICE ARE E ARC": what the two indices of the statistics count.
class TFrmAREARC : public QWidget {
    Q_OBJECT

public:
    explicit TFrmAREARC(QWidget* parent = nullptr);
};
