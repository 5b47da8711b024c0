#pragma once

#include "reports/statistics/TFrmEstatistica.h"

class QButtonGroup;

// "EMAMEN - ESTATÍSTICA DE MATRÍCULA MÉDIA DE ALUNOS POR NÍVEL": every class of the period with its students
// (ARE, ARC), as a plain list ending in the grand total or with subtotals per shift, level and course and their
// averages per class.
class TFrmEMAMEN : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmEMAMEN(QWidget* parent = nullptr);
    QTableWidget* GradeComTotais() const { return DbgeEMAMEN; }
    QTableWidget* GradeSemTotais() const { return DbgSemTot; }
    bool ComSubtotais() const;
    report::PageModel GeraImpressao() const override;

protected:
    void MostraEstatistica() override;

private:
    void MostraSemTotais();
    void MostraComTotais();

    QButtonGroup* RgExibirTot;
    QTableWidget* DbgeEMAMEN;
    QTableWidget* DbgSemTot;
};
