#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
namespace report {
struct PageModel;
}

// "SELEÇÃO PARA IMPRIMIR FPP - FOLHA DE PONTO DOS PROFESSORES": the teachers' blank time sheets of a month,
// one per class (and one per teacher for extra activities).
class TFrmPIIFOPPP : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPIIFOPPP(QWidget* parent = nullptr);

    // The selection dialog, then the printout; "Não há cursos para imprimir." when nothing matches.
    static void Imprime(QWidget* parent);
    // The sheets of the choices on the screen; no pages when nothing matches.
    report::PageModel Gera() const;
    bool Confere();
    void EscolheProfessor(int codPro, const QString& nomHor);

private:
    QComboBox* CbxPeriodo;
    QLineEdit* EdtMesAno;
    QCheckBox* ChkReg;
    QCheckBox* ChkRev;
    QCheckBox* ChkAtvExt;
    QRadioButton* RbtSel;
    QRadioButton* RbtTodos;
    QLineEdit* EdtNomHor;
    int codPro_ = 0;
};
