#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/TFrmControle.h"
#include "reports/lists/AlunosEscola.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

// "LISTA DE ALUNOS POR ESCOLA": the students of a chosen regular school enrolled in the period, with their
// enrolments; the report of that school or of every school, by school and school year.
class TFrmAluEsc : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmAluEsc(QWidget* parent = nullptr);

    QLineEdit* wwDlcEscola;
    QPushButton* BtnEscola;
    QLineEdit* EdtBaiEsc;
    QLineEdit* EdtCodEsc;
    QTableWidget* GrdAlunos;
    QTableWidget* GrdTurmas;
    QPushButton* BtnImprimir;

    void PesquisaEscola();
    // The print choice and the report; none when cancelled or nothing can be printed.
    std::optional<report::PageModel> ModeloImpressao();

protected:
    void Recarrega() override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void AlunoAtual(int linha);
    // The school chosen: its name, district and code shown, its students read.
    void MostraEscola(const listas::Escola& escola);

    QList<listas::AlunoEscola> alunos_;
};
