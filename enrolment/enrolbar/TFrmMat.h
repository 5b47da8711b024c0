#pragma once

#include "core/data/TDmOpePeriodo.h"
#include "enrolment/enrolbar/DialogoValidade.h"

#include <QDialog>

class PainelClicavel;
class QFrame;
class QLineEdit;
class QPushButton;
class TFrmFM;
struct TEscolhaFM;

// "PRÉ-MATRICULAR" / "MATRICULAR": the enrolment step of the bar's selected choice. Opening it writes the
// pre-enrolment ("PM", the server generating the instalments and taking the place); in the dialog the
// discounts chosen in the monthly-fee table are justified, and the enrolment is then confirmed with a validity
// date or enrolled by receiving the first instalment at the cash desk. Closed without either, or with a
// discount still unjustified, it deletes the pre-enrolment again.
class TFrmMat : public QDialog {
    Q_OBJECT

public:
    // The bar and its line; StatusAlvo "PM" (PRÉ-MATRICULAR) or "MP" (MATRICULAR).
    TFrmMat(TFrmFM* barra, int linha, const QString& statusAlvo);
    ~TFrmMat() override;

    // Writes the pre-enrolment and runs the dialog; nothing is shown when the writing fails.
    void Executa();
    bool GravaPreMatricula();
    // OPERAR CAIXA.
    void Matricula();
    // PRÉ-MATRICULAR: the validity dialog.
    void PreMatricula();
    // FCB, CPB, the action and DEB/CRE: 0 off, 1 on, 2 unchanged.
    void HabilitaBotoes(int fcb, int cpb, int acao, int debCre);

    TEscolhaFM& Escolha() const;
    TDmOpePeriodo::ChaveMatricula Chave() const;
    // Counts again from the database what justifies the discounts; true when every discount is justified.
    bool DescontosJustificados();

    QString StatusAlvo;
    QString Periodo;
    bool Concluida = false;
    int QtdFCB = 0;
    int TemCPB = 0;
    int QtdDescontos = 0;

    PainelClicavel* PanFCB1;
    PainelClicavel* PanCPB1;
    PainelClicavel* PanOCX1;
    PainelClicavel* PanDebCre1;
    QPushButton* BtnPreMat;

protected:
    void done(int resultado) override;

private:
    void Justifica(const QString& tela);
    void AbreTela(const QString& tela);
    // Full scholarship: a cash operator may enrol at once; false when nothing may be written.
    bool MatriculaPlena(bool& feita);
    // The bar's viewer on the enrolment and the bar's buttons in the given state.
    void MostraNaBarra(const char* estado);
    void InformacoesLirvane();
    // A received transfer in the new row: the history line's marks when it is the same course and level, and
    // the amount paid at the origin; the period the amount went to, empty when it was already counted.
    QString GravaRecebimento();

    TFrmFM* barra_;
    int linha_;
    QFrame* PanOCX2;
    QFrame* PanPreMat;
    bool gravada_ = false;
    bool viaTROU_ = false;
    friend class TFrmPreMat;
};

// "PRÉ-MATRICULAR": the validity date of a pre-enrolment.
class TFrmPreMat : public DialogoValidade {
    Q_OBJECT

public:
    explicit TFrmPreMat(TFrmMat* passo);

    QLineEdit* EdtTurma;

    void Grava() override;

private:
    TFrmMat* passo_;
};
