#pragma once

#include "platform/report/PageModel.h"

#include <QDate>
#include <QDialog>

class CampoData;
class GradeCheques;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
namespace db {
class QueryDataSet;
}

// "CONTROLAR CHEQUES PRÉ-DATADOS": the pre-dated cheques waiting for their date ('P'/'D') of an interval of
// deposit dates, their totals sent and not sent, the record of their sending to the bank (or its cancelling)
// and the control report.
class TFrmCCP : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCCP(QWidget* parent = nullptr);

    QRadioButton* RbAno;
    QRadioButton* RbMes;
    QRadioButton* RbDia;
    QRadioButton* RbIntervalo;
    QRadioButton* RbGeral;
    QLineEdit* EdtAno;
    QLineEdit* EdtMes;
    QLineEdit* EdtAnoMes;
    CampoData* EdtDia;
    CampoData* EdtIni;
    CampoData* EdtFim;
    QLabel* LblIntervalo;
    QPushButton* BtnPesquisar;
    QTableView* DbgCheques;
    QLineEdit* EdtEnviados;
    QLineEdit* EdtNaoEnviados;
    QPushButton* BtnEnviar;
    QPushButton* BtnCancelarEnvio;
    QPushButton* BtnImprimir;

    // The control report (TQrImpCCP) of the interval: every cheque, or those sent or not sent.
    static report::PageModel Relatorio(const QDate& inicio, const QDate& fim, bool enviados, bool naoEnviados);
    // The interval of the choice; false (with the message shown) when a field cannot be read.
    bool Intervalo();
    QDate Inicio;
    QDate Fim;

private:
    void Limpa();
    void Pesquisa();
    void Envia(bool enviar);
    void Imprime();

    db::QueryDataSet* cheques_;
};

// "ENVIAR/CANCELAR ENVIO DE CHEQUES PRÉ-DATADOS": the cheques of the interval still to send (or sent), all
// marked at first; the marked ones are sent (or their sending cancelled) in one server call.
class TFrmCCPEnvChqPre : public QDialog {
    Q_OBJECT
public:
    TFrmCCPEnvChqPre(QWidget* parent, bool enviar, const QDate& inicio, const QDate& fim);

    bool Vazia() const;
    GradeCheques* DbgCheques;
    CampoData* EdtDatEnv;
    QPushButton* BtnMarcar;
    QPushButton* BtnDesmarcar;
    QPushButton* BtnConfirma;

private:
    void Confirma();
    bool enviar_;
};

// The report's choice: "Cheques enviados" and "Cheques não enviados".
class TFrmPICCP : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPICCP(QWidget* parent = nullptr);

    QCheckBox* ChbEnv;
    QCheckBox* ChbNEnv;
    QPushButton* BtnOK;
};
