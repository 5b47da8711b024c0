#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;
class QWidget;
namespace db {
class DataSetModel;
class QueryDataSet;
}

// "BCX - BOLETIM DE CAIXA": one bulletin with every movement and its running balance, the totals, the
// composition of the balance and its cheques. Opened by the hub it also closes the bulletin ("FECHAR BCX", one
// server call that counts the figures from the book); from the menu it only shows and prints. Ends with Yes
// when it closed the bulletin.
class TfrmExbBcx : public QDialog {
    Q_OBJECT
public:
    // numBcx 0: the cash data module's current bulletin.
    TfrmExbBcx(QWidget* parent, int numBcx);

    QLineEdit* EdtNumBCX;
    QLineEdit* EdtDatBCX;
    QLineEdit* EdtNumCCF;
    QLineEdit* EdtOperador;
    QLineEdit* EdtSldIni;
    QLineEdit* EdtSituacao;
    QTableView* DbgMovimentos;
    QLineEdit* EdtTotDeb;
    QLineEdit* EdtTotCre;
    QLineEdit* EdtTotal;
    QLineEdit* EdtDinheiro;
    QLineEdit* EdtCheques;
    QLineEdit* EdtChqDev;
    QLineEdit* EdtSaldoFinal;
    QTabBar* PgcCheques;
    QTableView* DbgCheques;
    QWidget* pnlSlcChqDep2;
    QPushButton* BtnFechaBcx;
    QPushButton* btnImprimir;

    void done(int resultado) override;

private:
    void Carrega();
    void PgcChequesChange();
    void FechaBcx();
    bool PodeFechar();
    void Imprime();

    int numBcx_;
    bool fechadoAqui_ = false;
    db::QueryDataSet* movimentos_;
    db::QueryDataSet* cheques_;
    db::DataSetModel* modeloCheques_;
};

// "SELEÇÃO  - EXIBIR BCX": a bulletin of the branch chosen by its number or by its day.
class TFrmSelBCX : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelBCX(QWidget* parent = nullptr);

    class QRadioButton* RbNumero;
    class QRadioButton* RbData;
    QLineEdit* EdtNumBCX;
    class CampoData* EdtData;
    class QComboBox* DkcBCX;
    QPushButton* BtnOK;

    int NumBCX = 0;
    QDate DatBCX;

private:
    void ListaDoDia();
    void Confirma();
};
