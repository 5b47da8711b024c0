#pragma once

#include "reports/expenses/DespesasProfessores.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

// "CDP(1)": per regular level of a period, the virtual revenue against the cost of the existing teachers and
// of the trial teachers, the latter changed class by class in the trial adjustment.
class TFrmCDPReg : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCDPReg(QWidget* parent = nullptr);

    QString Periodo() const;
    QString PeriodoAnterior() const;
    cdp::Idiomas IdiomasEscolhidos() const;
    const QList<cdp::Nivel>& Niveis() const { return niveis_; }

    // "&CALCULAR": trial rows, figures and the grid.
    void BtnCalculaClick();
    // The trial adjustment of the current level.
    void AbreAjuste();

private:
    void MudaPeriodo();
    void LimpaCalculo();
    // Step 3 of "&CALCULAR": figures (with trial rows when asked) and the grid, back on the remembered level.
    void Calcula(bool geraTentativa);
    void MostraNiveis();
    void MostraTotal();

    QComboBox* CbxNumPer;
    QComboBox* CbxNumPerAnt;
    QLineEdit* EdtSglUni;
    QButtonGroup* idiomas_;
    QPushButton* BtnCalcula;
    QLabel* LblProgresso;
    QProgressBar* PgbProgresso;
    QTableWidget* DbgeCDPReg;
    QLabel* PanReceita;
    QLabel* PanSalExi;
    QLabel* PanDpaExi;
    QLabel* PanSalTen;
    QLabel* PanDpaTen;
    QPushButton* PanAjuste;
    QTimer* timer_;
    QList<cdp::Nivel> niveis_;
    QString nivelLembrado_;
};
