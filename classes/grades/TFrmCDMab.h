#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

// "CDM'S EM ABERTO": the classes of a period with an open grade-average row of the branch.
class TFrmCDMab : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCDMab(QWidget* parent = nullptr);

    // Input: the period (stored form). Outputs after SELECIONAR or a double click.
    QString Periodo;
    bool Selecionou = false;
    int CodCur = 0;
    int NumNiv = 0;
    int NumTur = 0;

    QTableWidget* wwDbgCDMab;
    QPushButton* BtnSelecionar;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Abre();
    void Seleciona();
};
