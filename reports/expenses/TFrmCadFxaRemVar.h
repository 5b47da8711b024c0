#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QTableWidget;

// "CADASTRO DE FAIXAS DE REMUNERAÇÃO VARIÁVEL": the pay bands of the branch, a period and a language, edited in
// the grid by the groups holding its right (read-only for the others). The server checks every band against the
// others as stored.
class TFrmCadFxaRemVar : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCadFxaRemVar(QWidget* parent = nullptr);

    QString Periodo() const;
    QChar Idioma() const;

private:
    // The bands of the branch, period and language chosen, read again.
    void Mostra();
    void Carrega();
    void Insere(int linha);
    bool Grava(int linha, bool nova);
    void Exclui(int linha);

    QComboBox* CbxPeriodo;
    QLineEdit* EdtSglUni;
    QButtonGroup* idiomas_;
    QTableWidget* DbgFxaRemVar;
};
