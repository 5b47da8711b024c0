#pragma once

#include <QDialog>

class QCheckBox;

// "SELEÇÃO PARA O RELATÓRIO DO CADASTRO DE DESPESAS DE PROFESSOR": which of the two lists to print.
class TFrmPICadCDP : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPICadCDP(QWidget* parent = nullptr);
    bool Regulares() const;
    bool Revisao() const;

private:
    QCheckBox* ChbCurReg;
    QCheckBox* ChbCurRev;
};
