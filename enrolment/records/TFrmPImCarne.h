#pragma once

#include "enrolment/records/TFrmImpCarne.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "EMISSÃO DO CARNÊ DE PAGAMENTO": the booklet of one student (from the financial record, properties CodAluno,
// NomAluno, Periodo), one class, or all the students of a period or of one Lirvane level. The two messages are
// kept in the own branch's parameter row.
class TFrmPImCarne : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPImCarne(QWidget* parent = nullptr);
    // What the booklet covers, from the choices made.
    TFrmImpCarne::Filtro Filtro() const;
    void BtnCarnetClick();
    void BtnPesqTurmaClick();

    QRadioButton* RbtAluno;
    QRadioButton* RbtTurma;
    QRadioButton* RbtPeriodo;
    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QComboBox* CbxPeriodo;
    QComboBox* DkcNiveis;
    QPushButton* BtnPesqTurma;
    QLineEdit* EdtTurma;
    QLineEdit* EdtAluno;
    QLineEdit* EdtMsg1;
    QLineEdit* EdtMsg2;
    QPushButton* BtnCarnet;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void AtualizaEscolhas();

    QString periodoAbridor_;
    int codAlu_ = -1;
    TFrmImpCarne::Filtro turma_;
    bool mostrado_ = false;
};
