#pragma once

#include <QDate>
#include <QDialog>
#include <QWidget>
#include <utility>

class CampoData;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "AUDITORIA DE CAIXA": the branch director's look back at the cash desk, six entries.
class TFrmAudCaixa : public QWidget {
    Q_OBJECT
public:
    explicit TFrmAudCaixa(QWidget* parent = nullptr);

    // "PCX" and "CCF": the CCF picker comes back after each CCF shown, until it is left without OK.
    void PCX();
    void CCF();

    QPushButton* BtnPCX;
    QPushButton* BtnBCX;
    QPushButton* BtnCCF;
    QPushButton* PanHistOpe;
    QPushButton* PanChqDev;
    QPushButton* PanAnaFin;
};

// "Seleção": a CCF of the branch by number or by day.
class TFrmSelCCF : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelCCF(QWidget* parent);
    void ListaDoDia();
    void Confirma();

    QRadioButton* RbNumero;
    QRadioButton* RbData;
    QLineEdit* EdtNumCCF;
    CampoData* EdtData;
    QComboBox* DkcCCF;
    QPushButton* BtnOK;

    int NumCCF = 0;
    QDate DatCCF;
};

// "PCX - POSIÇÃO DOS CAIXAS": the bulletins of a CCF with their closing balances.
class TfrmPCX : public QDialog {
    Q_OBJECT
public:
    TfrmPCX(QWidget* parent, int numCCF);
    QTableWidget* wwDbgPCX;
    QLineEdit* EdtTotal;
};

// "HISTÓRICO DOS OPERADORES": the cash differences of one operator's bulletins; deleted with the right.
class TFrmHistOpe : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHistOpe(QWidget* parent);
    void Lista();
    void Apaga();

    QComboBox* DkcOperador;
    QTableWidget* DbgHist;
    QPushButton* BtnApagar;
};

// "CHEQUES DEVOLVIDOS": the returned cheques of the branch.
class TFrmChqDev : public QDialog {
    Q_OBJECT
public:
    explicit TFrmChqDev(QWidget* parent);
    QTableWidget* DbgChqDev;
    QLineEdit* EdtTotal;
};

// "ANÁLISE FINANCEIRA": totals by account of one kind of cash operation over a period, on the user's connection.
class TFrmAnaFin : public QDialog {
    Q_OBJECT
public:
    enum Periodo { Ano, Mes, Dia, Intervalo, Geral };
    explicit TFrmAnaFin(QWidget* parent);
    void Pesquisa();
    // The period of the choice; invalid dates when it cannot be formed.
    std::pair<QDate, QDate> Datas() const;

    QComboBox* CbxTipo;
    QRadioButton* Rbs[5];
    QLineEdit* EdtAno;
    QLineEdit* EdtMes;
    QLineEdit* EdtAnoMes;
    CampoData* EdtDia;
    CampoData* EdtIni;
    CampoData* EdtFim;
    QPushButton* BtnPesquisar;
    QTableWidget* DbgAnaFin;
    QLabel* LblIntervalo;
};
