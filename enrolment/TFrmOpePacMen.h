#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QTableWidget;

// "OPERAR PACOTE DE MATRÍCULAS". With Origem "CONTPM" (the monthly-fee table of the information service) it
// lists the levels of the session's package simulation and the package's instalment, and changes nothing.
class TFrmOpePacMen : public QDialog {
    Q_OBJECT

public:
    explicit TFrmOpePacMen(QWidget* parent = nullptr);

    QString Origem;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void carregaSimulacao();

    QGroupBox* GrbPacNiv;
    QTableWidget* DbgPacMatVrt;
    QLineEdit* EdtVlrPacMen;
};
