#pragma once

#include "platform/db/Money.h"
#include "platform/report/PageModel.h"

#include <QDialog>
#include <QJsonObject>

class CampoData;
class GradeCheques;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSetModel;
class QueryDataSet;
}

// The returned cheques of the hub's bulletin (the cash data module's current one). Every action on a cheque
// names it by its key as the list read it and is one call of the server, which refuses a cheque changed
// meanwhile.

// "OPERAR CHEQUES DEVOLVIDOS": the bulletin's returned cheques and what solves them.
class TfrmOpeChqDev : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOpeChqDev(QWidget* parent = nullptr);

    QTableView* DbgChqDev;
    QPushButton* PanReapresentar;
    QPushButton* PanReceber;
    QPushButton* PanTrocaDin;
    QPushButton* PanTrocaChq;
    QPushButton* PanBaixa;
    QPushButton* PanCarta;

    void Lista();

private:
    // The selected cheque's key; empty when none.
    QJsonObject Selecionado() const;
    bool Executa(const QString& sql, const QJsonObject& chave);
    void Reapresenta();
    void TrocaDinheiro();
    void TrocaCheque();
    void Baixa();
    void Carta();

    db::QueryDataSet* cheques_;
    db::DataSetModel* modelo_;
};

// "PESQUISAR CHEQUES DEVOLVIDOS POR BCX": cheques of closed bulletins ticked to come back as returned.
class TfrmConChqDevBcx : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConChqDevBcx(QWidget* parent = nullptr);

    QLineEdit* EdtNumBCX;
    QPushButton* BtnMostrar;
    GradeCheques* DbgCheques;
    QPushButton* BtnConfirma;
    QPushButton* BtnConsultar;
    QPushButton* BtnIncluir;

private:
    void Mostra();
    void Confirma();
};

// "CADASTRO DE CHEQUES DEVOLVIDOS": a returned cheque that is not on file.
class TFrmCadChqDev : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCadChqDev(QWidget* parent = nullptr);

    QLineEdit* EdtBanco;
    QLineEdit* EdtAgencia;
    QLineEdit* EdtConta;
    QLineEdit* EdtCheque;
    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNome;
    QLineEdit* EdtValor;
    QPushButton* BtnPesquisarAluno;
    QPushButton* BtnGravar;

private:
    void SaiCodigo();
    void Grava();
};

// "TROCAR CHEQUE DEVOLVIDO POR NOVO CHEQUE": a new cheque of the same value in place of the returned one.
class TFrmTrocaChq : public QDialog {
    Q_OBJECT
public:
    TFrmTrocaChq(QWidget* parent, const QJsonObject& chave, db::Money valor);

    QLineEdit* EdtBanco;
    QLineEdit* EdtAgencia;
    QLineEdit* EdtConta;
    QLineEdit* EdtCheque;
    QLineEdit* EdtValor;
    QComboBox* CbxTipChq;
    CampoData* EdtDatDep;
    QPushButton* BtnConfirma;

private:
    void Habilita();
    void Confirma();
    QJsonObject chave_;
    db::Money valor_;
};

// The letter "COMUNICAÇÃO CHEQUE DEVOLVIDO" (QRPImCrt9AR) to the payer of a returned cheque: the student's
// address when the cheque has one, else the cheque's own name alone.
struct TFrmImCrt9AR {
    static report::PageModel Monta(int codAlu, const QString& nome, const QString& cheque, const QString& banco,
                                   db::Money valor);
};
