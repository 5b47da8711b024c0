#pragma once

#include "reports/controls/TFrmControle.h"
#include "reports/controls/VencimentosCAV.h"

class QTableWidget;

// "CAV - CONTROLE DE ALUNOS POR VENCIMENTOS": the payment plans of the period (or of the course line) and the
// students of the current plan with their status, due-date scheme and due dates.
class TFrmCAV : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmCAV(QWidget* parent = nullptr);

    QTableWidget* GrdPlanos;
    QTableWidget* GrdAlunos;

    const QList<controles::PlanoPgto>& Planos() const { return planos_; }
    const QList<controles::AlunoCAV>& Alunos() const { return alunos_; }

protected:
    void Recarrega() override;

private:
    void MostraPlanos();
    void PlanoAtual(int linha);

    QList<controles::PlanoPgto> planos_;
    QList<controles::AlunoCAV> alunos_;
};
