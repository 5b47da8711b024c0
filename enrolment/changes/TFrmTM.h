#pragma once

#include "core/data/Listas.h"

#include <QDialog>
#include <QPointer>

class PainelClicavel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFrmFM1;

// "PREPARAÇÃO PARA TRANCAMENTO" (menu "TRANCAR MATRÍCULA", MitMT): finds the student, shows his enrolments one
// at a time in the enrolment viewer, offers his records for a last check, opens the lock record for the
// enrolment shown (only an "MP" one), lists earlier locks and prints the credit declaration of a lock that left
// a credit.
class TFrmTM : public QDialog {
    Q_OBJECT

public:
    explicit TFrmTM(QWidget* parent = nullptr);
    ~TFrmTM() override;

    void PreparaTela();
    // FCH, FI, FF, HE, TRANCAR, IMPCRED: 0 off, 1 on, 2 unchanged.
    void HabilitaBotoes(int fch, int fi, int ff, int he, int trancar, int impcred);
    void CarregaMatriculas();
    int ContaMatriculas();
    bool ExisteFTM();
    bool TemCredito();
    void Tranca();

    QPushButton* BtnPesquisar;
    QLineEdit* EdtCodAluno;
    QLineEdit* EdtNomAluno;
    QComboBox* CbxNumPer;
    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QPushButton* BtnFI;
    QPushButton* BtnFCH;
    QPushButton* BtnFF;
    QPushButton* BtnHE;
    PainelClicavel* PanTM;
    PainelClicavel* PanConsFTM;
    PainelClicavel* PanImpCred;
    QPointer<TFrmFM1> Visualizador;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void MontaTela();
    void Pesquisa();
    // The chosen period (stored form), or the Lirvane one.
    QString Periodo() const;
    int CodAluno() const;
    void MatriculaExibida(const QString& status);
    void ImprimeCredito();

    TListFF lista_;
    bool preparado_ = false;
};

// "CONSULTA DE FICHAS DE TRANCAMENTO": a student's lock records of a period, newest first.
class TFrmConsFTM : public QDialog {
    Q_OBJECT

public:
    TFrmConsFTM(QWidget* parent, const QString& numPer, int codAlu);
    static void Consulta(QWidget* parent, const QString& numPer, int codAlu);
};
