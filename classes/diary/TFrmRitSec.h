#pragma once

#include "classes/diary/CartasRit.h"
#include "classes/diary/Irregularidades.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "PROVIDÊNCIAS TOMADAS E/OU SUGERIDAS": the director's suggestion and the secretary's providence on an
// irregularity. A failed save shows its message and keeps the dialog with what was typed.
class TFrmCadRitSec : public QDialog {
    Q_OBJECT

public:
    TFrmCadRitSec(QWidget* parent, const rit::Irregularidade& irregularidade);
    void BtnOkClick();

    QLineEdit* EdtDscIrg;
    QLineEdit* EdtDatIrg;
    QLineEdit* EdtAluno;
    QLineEdit* EdtTurma;
    QLineEdit* EdtProfessor;
    QComboBox* CbxPrvSug;
    QLineEdit* EdtDatPrvSug;
    QComboBox* CbxPrv;
    QLineEdit* EdtDatPrv;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

private:
    void Mudou(QComboBox* lista, QDateTime& data, QLineEdit* campo);

    rit::Irregularidade r_;
};

// "RIT - RELATÓRIO DAS IRREGULARIDADES NAS TURMAS - SECRETARIA": the period's irregularities in one of five
// ways, after adding those that follow from the absences.
class TFrmRitSec : public QWidget {
    Q_OBJECT

public:
    explicit TFrmRitSec(QWidget* parent = nullptr);

    rit::Modo Modo() const;
    void EscolheAluno(int codAlu, const QString& nome);
    void EscolheProfessor(int codPro, const QString& nomHor);
    void AplicaData();
    void BtnGerarClick();
    void BtnAlterarClick();
    void Recarrega(int codRit = 0);
    // The letter for the current row's student; nothing, after saying why, when it is not printed.
    std::optional<report::PageModel> Carta(cartarit::Carta carta);
    // TFrmImRitSec over the list shown, with the mode's selection line.
    report::PageModel Impressao() const;

    QComboBox* cbxPeriodo;
    QRadioButton* rbAluno;
    QRadioButton* rbData;
    QRadioButton* rbProfessor;
    QRadioButton* rbSemSugestao;
    QRadioButton* rbSemProvidencia;
    QPushButton* BtnPesquisarAluno;
    QLineEdit* EdtAluno;
    QLineEdit* wwDatIrg;
    QLineEdit* EdtProfessor;
    QPushButton* BtnProfessor;
    QLineEdit* EdtNumFalPer;
    QLineEdit* EdtNumFalCos;
    QPushButton* BtnGerar;
    QTableWidget* DbGridRitSec;
    QPushButton* BtnAlterar;
    QPushButton* BtnImprimir;
    QPushButton* BtnFI;
    QPushButton* BtnCrtEscrita;
    QPushButton* BtnCrtAuditiva;
    QPushButton* BtnCrtApoio;
    QPushButton* BtnCrtConsecutivas;
    QPushButton* BtnCrtPeriodo;

private:
    void MontaTela();
    void MudaModo();
    void AbreFI();

    QList<rit::Irregularidade> linhas_;
    int codAlu_ = 0;
    int codPro_ = 0;
    QDate data_;
};
