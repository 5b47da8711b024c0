#pragma once

#include <QDialog>

class QComboBox;
class QRadioButton;

// "OPERAR/EMITIR ATAS DE PROVAS ORAIS": the class, the operation (print or operate) and the minutes type.
class TfrmOpeAtaPO : public QDialog {
    Q_OBJECT

public:
    explicit TfrmOpeAtaPO(QWidget* parent = nullptr);

    // The choice after OK: period in stored form, the class and its acronym, whether to operate, the type.
    QString Periodo() const;
    int CodCur() const;
    int NumNiv() const;
    int NumTur() const;
    QString Turma() const;
    bool Operar() const;
    QString Tipo() const;

    QComboBox* CbxPeriodo;
    QComboBox* DkcTurma;
    QRadioButton* RbtImprimir;
    QRadioButton* RbtOperar;
    QRadioButton* RbtTipo1;
    QRadioButton* RbtTipo2;
    QRadioButton* RbtTipo3;

private:
    void AbreTurmas();
    void Confirma();
};
