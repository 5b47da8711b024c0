#pragma once

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "OPERAR CCF - CAIXA CONSOLIDADO DA FILIAL": the figures the server computes for a chosen CCF (SpGeraCCF 'M'),
// its bulletins, its close ('F'), its report printed or previewed, and its initial balance behind the right
// "BtnIniSldCCF". In the audit mode ("AUDCAIXA") it shows the CCF given and never closes it.
class TFrmGerCCF : public QWidget {
    Q_OBJECT
public:
    explicit TFrmGerCCF(QWidget* parent = nullptr, const QString& modo = {}, int numCCF = 0);

    QComboBox* DkcCCF;
    QLineEdit* EdtDatCCF;
    QLabel* LblDatFec;
    QLineEdit* EdtDatFec;
    QLabel* LblSituacao;
    QLabel* LblSldIni;
    QGroupBox* GrbDocumentos;
    QPushButton* LblConBCX;
    QPushButton* LblGerCCF;
    QPushButton* LblImpCCF;
    QPushButton* LblConsultarCCF;
    QPushButton* LblIniCCF;
    // The figures by the names of SpGeraCCF's outputs (SldAnt, TotDeb, ..., TotMesOut).
    QHash<QString, QLineEdit*> Figuras;

private:
    void ListaCCF(int escolher);
    void DkcCCFClick();
    void MostraFechamento(bool visivel);
    void Calcula();
    void Habilita();
    void Fecha();
    void Relatorio(bool imprime);
    void IniSaldo();

    QString modo_;
    int numCCFAudit_;
    QDate datCCF_;
    QDate datIni_;
};

// "INICIALIZAR SALDO CCF": the initial balance of an open CCF, and the history of such changes.
class TFrmGerCCFIniSld : public QDialog {
    Q_OBJECT
public:
    TFrmGerCCFIniSld(QWidget* parent, int numCCF, const QString& flgSta);

    QLineEdit* EdtSldIni;
    QLabel* LblSituacao;
    QTableView* DbgHistorico;
    QPushButton* BtnOK;

private:
    void Confirma();
    int numCCF_;
    bool aberto_;
};

// "CONSULTAR OS BCX DO CCF": the bulletins of a CCF with their operators and situations.
class TFrmMostraBCX : public QDialog {
    Q_OBJECT
public:
    TFrmMostraBCX(QWidget* parent, int numCCF);

    QTableView* DbgBCX;
};
