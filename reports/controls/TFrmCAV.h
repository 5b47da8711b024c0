#pragma once

#include "reports/controls/TFrmControle.h"
#include "platform/report/PageModel.h"
#include "reports/controls/VencimentosCAV.h"

#include <optional>

class QPushButton;
class QTableWidget;

// "CAV - CONTROLE DE ALUNOS POR VENCIMENTOS": the payment plans of the period (or of the course line) and the
// students of the current plan with their status, due-date scheme and due dates.
class TFrmCAV : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmCAV(QWidget* parent = nullptr);

    QTableWidget* GrdPlanos;
    QTableWidget* GrdAlunos;
    QPushButton* BtnImprimir;

    const QList<controles::PlanoPgto>& Planos() const { return planos_; }
    const QList<controles::AlunoCAV>& Alunos() const { return alunos_; }

    // The print choice (the current plan or all plans of its period) and the report; none when cancelled or
    // there is nothing to print.
    std::optional<report::PageModel> ModeloImpressao();
    void Imprimir();

protected:
    void Recarrega() override;

private:
    void MostraPlanos();
    void PlanoAtual(int linha);

    QList<controles::PlanoPgto> planos_;
    QList<controles::AlunoCAV> alunos_;
};
