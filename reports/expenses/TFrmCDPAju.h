#pragma once

#include "reports/expenses/DespesasProfessores.h"

#include <QDialog>

class QTableWidget;

// "CDP(1) - TENTATIVA DE AJUSTE": the classes of one level with their own and their trial teachers. A double
// click (or Enter) on the trial teacher searches for another; Delete removes the trial row. "&CALCULAR"
// closes with OK.
class TFrmCDPAju : public QDialog {
    Q_OBJECT

public:
    TFrmCDPAju(QWidget* parent, const QString& numPer, const cdp::Nivel& nivel);

    // Writes the class's trial teacher, or removes the trial row (codPro 0), and reads the grid again.
    void TrocaTentativa(int linha, int codPro);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Carrega();
    void EscolheTentativa(int linha);

    QString numPer_;
    cdp::Nivel nivel_;
    QList<cdp::TurmaAjuste> turmas_;
    QTableWidget* wwDbgCDPAju;
};
