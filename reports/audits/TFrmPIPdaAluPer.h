#pragma once

#include "platform/report/PageModel.h"

#include <QDate>
#include <QWidget>

class CampoData;
class QComboBox;
class QLineEdit;
class QPushButton;

// "RELATÓRIO DE PERDA DE ALUNOS ENTRE PERÍODOS": how many students of the previous period came back, from three
// counts of the branch's regular enrolments, each up to its own enrolment deadline.
class TFrmPIPdaAluPer : public QWidget {
    Q_OBJECT

public:
    explicit TFrmPIPdaAluPer(QWidget* parent = nullptr);

    QComboBox* CbxPeriodo;
    QLineEdit* EdtPeriodoAnt;
    CampoData *wwDclDatAtual, *wwDclDatAnterior;
    QLineEdit *EdtTotAlu, *EdtTotAluAtu, *EdtTotAluAnt;
    QPushButton* BtnAtuEst;
    QPushButton* BtnImprimir;

    // Asks and computes; false when nothing was computed.
    bool Calcular();
    report::PageModel Relatorio() const;

private:
    void PeriodoMudou();
    // Checks a filled deadline against its period's lesson dates; false (after the message) when outside.
    bool ConfereDeadline(CampoData* campo, const QString& periodoMostrado);
    QString PeriodoAtual() const;
};
