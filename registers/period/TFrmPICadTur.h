#pragma once

#include <QDialog>

class QComboBox;
class QRadioButton;

// The selection of the classes report: the period, complete or summary, and the course type.
class TFrmPICadTur : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPICadTur(QWidget* parent = nullptr);

    // Stored form.
    QString Periodo() const;
    bool Completo() const;
    // "R", "V" or "E".
    QString TipoCurso() const;

private:
    QComboBox* CbxPeriodo;
    QRadioButton* RbtCompleto;
    QRadioButton* RbtResumido;
    QRadioButton* RbtRegulares;
    QRadioButton* RbtRevisao;
    QRadioButton* RbtAtividades;
};
