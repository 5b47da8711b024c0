#pragma once

#include "core/data/TDmOpePeriodo.h"

#include <QDialog>
#include <QString>

class CampoData;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class PainelClicavel;

// "FTM - FICHA DE TRANCAMENTO DE MATRÍCULA": the lock of one "MP" enrolment. Opened modally (registry name
// "TFrmFTM") with the dynamic properties CodAluno, NomAluno, Periodo (stored form), CodCurso, NumNivel, NumTurma.
// Nothing waits on a person inside the lock's transaction: when the lock needs a new base in the student's
// chain, the chain screen (mode "FTM") is asked for it first; then SpTrancaMatricula writes the record, the
// status and the chain's changes in one transaction.
class TFrmFTM : public QDialog {
    Q_OBJECT

public:
    explicit TFrmFTM(QWidget* parent = nullptr);

    bool TrancaMatricula();
    // The member chosen as the chain's new base; false (after saying so) when none was chosen.
    bool AbreCadeiaCPB(int& novoBase);
    bool TemCredito();
    void AbreDebCre();
    void HabilitaDebCre(bool habilita);

    QLineEdit* EdtCodAluno;
    QLineEdit* EdtNomAluno;
    QLabel* LblPeriodo;
    QLineEdit* EdtPeriodo;
    QLabel* LblTurma;
    QLineEdit* EdtTurma;
    QLineEdit* EdtDatTra;
    CampoData* wwDlcDatUltAul;
    QRadioButton* RbtAbandono;
    QRadioButton* RbtOutros;
    QGroupBox* GrbMotivos;
    QLineEdit* EdtMotivo;
    QRadioButton* RbtSim;
    QRadioButton* RbtNao;
    PainelClicavel* PanDebCre;
    QPushButton* BtnConfTM;
    QPushButton* BtnImprimir;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void MontaTela();
    void BtnConfTMClick();
    void BtnImprimirClick();
    bool Lirvane() const;

    QString periodo_;
    int codAlu_ = 0;
    int codCur_ = 0;
    int numNiv_ = 0;
    int numTur_ = 0;
    bool mostrado_ = false;
};

// Prints the credit declaration of a locked enrolment: integral value x the level's accumulated credit
// percentage ("Não há Declaração (Cred.=0) para Imprimir !" without one).
void ImprimeCreditoTrancamento(QWidget* pai, const TDmOpePeriodo::ChaveMatricula& k, const QString& turma);
