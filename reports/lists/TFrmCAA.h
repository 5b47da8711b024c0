#pragma once

#include "reports/controls/TFrmControle.h"
#include "reports/lists/ControleCAA.h"

class QRadioButton;
class QSpinBox;
class QTableWidget;

// "CAA - CONTROLE DE ALUNOS SUJEITOS A ACOMPANHAMENTO": the enrolments flagged for follow-up; a double-click on
// the contact result or the teacher's opinion edits it.
class TFrmCAA : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmCAA(QWidget* parent = nullptr);

    QSpinBox* SpeAno;
    QRadioButton* RbtTurmaAlu;
    QRadioButton* RbtProfessor;
    QTableWidget* wwDbgMatCAA;

    static constexpr int kColunaRstCon = 7;
    static constexpr int kColunaPacPro = 11;

    const QList<listas::LinhaCAA>& Linhas() const { return linhas_; }
    // The double-click on a cell.
    void Edita(int linha, int coluna);

protected:
    void Recarrega() override;

private:
    void Le(const controles::ChaveMatricula& voltaPara);

    QList<listas::LinhaCAA> linhas_;
};
