#pragma once

#include "core/kit/TFrmPesquisa.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace report {
struct PageModel;
}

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
    // The printed result of the last search, its rows as found (nothing before a search).
    report::PageModel Relatorio() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Seleciona();
    void BtnImprimirClick();

    QComboBox* CbxPeriodo;
    QLineEdit* EdtCodAM;
    QLineEdit* EdtNomAlu;
    QLineEdit* EdtNomFan;
    QButtonGroup* ordem_;
    QTableWidget* DbgZizov;
    QLineEdit* EdtTotal;
    QPushButton* BtnExeQry;
    QPushButton* BtnOK;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancelar;
    QList<QPair<QString, int>> chaves_;
    // The rows found, in the printed report's columns.
    QList<QVariantList> impressao_;
};
