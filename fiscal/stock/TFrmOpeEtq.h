#pragma once

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "OPERAR ESTOQUES": the resale balances of every product and the way to the three stock menus, the
// own-consumption balances, the responsibles, the stock checks and the two stock reports.
class TFrmOpeEtq : public QWidget {
    Q_OBJECT
public:
    explicit TFrmOpeEtq(QWidget* parent = nullptr);
    void AtualizaSaldos();

    QTableWidget* GrdSaldos;
    QPushButton* PanEtqGer;
    QPushButton* PanEtqSec;
    QPushButton* PanEtqPrp;
    QPushButton* PanSldMensal;
    QPushButton* PanConfEtq;
    QPushButton* PanRspEtq;
    QPushButton* PanImpSaldos;
};

// The menu of one stock (0 general, 1 secretary, 2 own consumption): each button opens the movement form for
// one pair of locations, or a list.
class TFrmMenuEtq : public QDialog {
    Q_OBJECT
public:
    TFrmMenuEtq(QWidget* parent, int estoque);
    // The button of a caption, null when the menu has none (or hides it).
    QPushButton* Botao(const QString& legenda) const;
};

// "MOVIMENTO ESTOQUE PARA REVENDA - GERAL" / "- SECRETARIA": the movements of one level or of all, newest first.
class TFrmMovEtq : public QDialog {
    Q_OBJECT
public:
    TFrmMovEtq(QWidget* parent, const QString& local);
    void Lista();

    QRadioButton* RbtNivel;
    QRadioButton* RbtTodos;
    QComboBox* DkcNivel;
    QTableWidget* GrdMov;
    QPushButton* BtnImprimir;

private:
    QString local_;
};

// "ESTOQUE PARA CONSUMO PRÓPRIO": summary per product or detail per teacher.
class TFrmSldPrp : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSldPrp(QWidget* parent);
    void Lista();

    QRadioButton* RbtNivel;
    QRadioButton* RbtTodos;
    QComboBox* DkcNivel;
    QRadioButton* RbtResumida;
    QRadioButton* RbtDetalhada;
    QTableWidget* GrdSld;
};

// "RESPONSÁVEIS PELOS ESTOQUES": the users responsible for the general, secretary and own-consumption stocks.
class TFrmRspEtq : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRspEtq(QWidget* parent);
    void BtnOkClick();

    QComboBox* DkcGer;
    QComboBox* DkcSec;
    QComboBox* DkcPrp;
    QPushButton* BtnOk;
};

// "CONFERIR ESTOQUES": records that the responsible checked his stock; the history of checks.
class TFrmConfEtq : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConfEtq(QWidget* parent);
    // False (after the message) when the user may check no stock in single-stock mode.
    bool Prepara();
    void BtnConfereClick();
    void Historico();

    QComboBox* DkcEstoque;
    QComboBox* DkcFiltro;
    QTableWidget* GrdHist;
    QPushButton* BtnConfere;
};

// "SELEÇÃO PARA IMPRIMIR RELATÓRIO": the month and year of the monthly balance report.
class TFrmPISldEtq : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPISldEtq(QWidget* parent);
    // Whether the typed "MM/YYYY" is a month; its message otherwise.
    bool Valida();

    QLineEdit* EdtMesAno;
    int Mes = 0;
    int Ano = 0;
};
