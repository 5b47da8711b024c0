#pragma once

#include "core/TFrmPesquisa.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "PESQUISAR CADASTRO ZIZOV AM - AUTORIZAÇÕES DE MATRÍCULA": the branch's authorisations by period, code,
// student and company. One fixed statement with every criterion bound.
class TFrmConZizov : public QDialog {
    Q_OBJECT

public:
    explicit TFrmConZizov(QWidget* parent = nullptr);

    bool Selecionou = false;
    QString NumPer;
    int CodAM = 0;

    void BtnExeQryClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Seleciona();

    QComboBox* CbxPeriodo;
    QLineEdit* EdtCodAM;
    QLineEdit* EdtNomAlu;
    QLineEdit* EdtNomFan;
    QButtonGroup* ordem_;
    QTableWidget* DbgZizov;
    QLineEdit* EdtTotal;
    QPushButton* BtnExeQry;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;
    QList<QPair<QString, int>> chaves_;
};
