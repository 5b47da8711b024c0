#pragma once

#include <QDialog>

class GradeCheques;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "SELECIONAR CHEQUES A DEPOSITAR": the normal cheques of the hub's bulletin chosen for one deposit batch
// (one server call that numbers it and sums it), or, with "Exibir cheques já selecionados para depósito",
// deposited cheques unticked to come back to the bulletin.
class TfrmChqDep : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChqDep(QWidget* parent = nullptr);

    QLineEdit* EdtNumBCX;
    QLineEdit* EdtData;
    QLineEdit* EdtOperador;
    QCheckBox* ChbExibe;
    GradeCheques* DbgCheques;
    QGroupBox* GrbDeposito;
    QLineEdit* edtTotChqDep;
    QLineEdit* EdtVlrDep;
    QPushButton* BtnConfirma;
    QPushButton* BtnConfirmaChqDep;

private:
    void Lista();
    void Totais();
    void Deposita();
    void Retorna();
};
