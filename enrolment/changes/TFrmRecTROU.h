#pragma once

#include "platform/db/Money.h"

#include <QDialog>
#include <QVariantHash>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// "RECEBER ALUNO DE OUTRA FILIAL/FRANQUIA": where a transferred student comes from and what he already paid
// there. From a transfer file it creates the student, his history and his course-line lessons in one
// transaction; otherwise (manual receipt) it writes nothing. Reads the dynamic property "PeriodoBarra" (the
// bar's period, stored form) and, after OK, publishes its results as the dynamic properties UnidadeRecebida,
// LinhaHERecebida, ValorPago (exact text "0.00"), AlunoRecebido and NomeRecebido for the bar.
class TFrmRecTROU : public QDialog {
    Q_OBJECT

public:
    explicit TFrmRecTROU(QWidget* parent = nullptr);

    QString UnidadeRecebida;
    // The history line the new enrolment continues, by field name; empty when none.
    QVariantHash LinhaHERecebida;
    db::Money ValorPago;
    // The new student's code from a file, -1 for a manual receipt, 0 before anything is read.
    int AlunoRecebido = 0;
    QString NomeRecebido;

    void HabilitaOK();
    // Reads the chosen file into the database; false (message shown, nothing written) on any fault.
    bool LeArquivoTROU();
    // Leaving the name: a student of that name already here ends the receipt.
    void VerificaHomonimos();

    QLineEdit* EdtNomAlu;
    QLineEdit* EdtValMenPgt;
    QGroupBox* GrbOrigem;
    QRadioButton* RbtFilial;
    QRadioButton* RbtFranquia;
    QRadioButton* RbtInfMid;
    QLabel* LblAviso;
    QWidget* PanUniAnt;
    QComboBox* DkcUnidade;
    QWidget* PanProxFrq;
    QLineEdit* EdtNomFrq;
    QGroupBox* GrbMidia;
    // The chosen transfer file (the file chooser replaces the drive, folder and file lists).
    QLineEdit* FlbTROU;
    QPushButton* BtnProcurar;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montaTela();
    void OrigemMudou();
    void EscolheArquivo();
    void Confirma();
    void AtualizaFranquia();
    void AbreEspaco();
    void Publica();

    QWidget* separadores_[2] = {};
    QString nomeVerificado_;
    bool preparado_ = false;
};
