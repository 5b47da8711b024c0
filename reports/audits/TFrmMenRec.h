#pragma once

#include "reports/audits/RelatoriosAuditoria.h"

#include <QDialog>

class AnoSpin;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// "MENSALIDADES A RECEBER": the monthly fees of three periods (regular courses, from the audit's period on) or of
// three calendar years (the course line) spread over the months, overdue and still to fall due, with the totals;
// opened modally by the financial audit. Instalments whose amount cannot be computed are counted apart and
// reported under the totals, never as 0,00.
class TFrmMenRec : public QDialog {
    Q_OBJECT

public:
    // The audit's course line and its period (stored form). Reads the server's date (throws db::DbError).
    TFrmMenRec(bool lirvane, const QString& periodo, QWidget* parent = nullptr);

    QLineEdit* EdtData;
    AnoSpin* SpeAno;
    QComboBox* CbxNumPer;
    QLineEdit* EdtPeriodo[3];
    QLabel* LblPerAno[3];
    QLabel *PanVencidas[3], *PanVencer[3], *PanTotal[3];
    QTableWidget* StgMenRec;
    QLabel *PanTotGerVencida, *PanTotGerVencer, *PanTotGerTotal;
    QLabel* LblSemValor;
    QLabel* LblTexto;
    QLabel* LblProgresso;
    QProgressBar* PgbProgresso;
    QPushButton* BtnExecuta;
    QPushButton* BtnImprimir;

    // Runs the three passes after the confirmation; false when cancelled or a read failed.
    bool Calcular();
    // The screen as the report prints it.
    QuadroPrevisao Quadro() const;

private:
    void Anos(int ano);
    void Calcula();
    void LimpaPar(int k);

    bool lirvane_;
    int semValor_ = 0;
};
