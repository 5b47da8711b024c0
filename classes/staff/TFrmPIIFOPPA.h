#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
namespace db {
class QueryDataSet;
}
namespace report {
struct PageModel;
}

// "SELEÇÃO PARA IMPRIMIR FPM - FOLHA DE PONTO MENSALISTA": the staff's blank monthly time sheets, one per
// employee, a line per day of the month.
class TFrmPIIFOPPA : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPIIFOPPA(QWidget* parent = nullptr);

    // The selection dialog, then the printout; "Não há Funcionários para imprimir !" when nobody matches.
    static void Imprime(QWidget* parent);
    report::PageModel Gera() const;
    bool Confere();

private:
    QLineEdit* EdtMesAno;
    QRadioButton* RbtSel;
    QRadioButton* RbtTodos;
    QComboBox* DkcFunc;
};
