#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/PacotesCPA.h"
#include "reports/controls/TFrmControle.h"

#include <optional>

class QPushButton;
class QTableWidget;

// "CPA - CONTROLE DE PACOTES DE MATRÍCULAS": the students with a package in the period (or the course line) and,
// for the current one, every line of those packages with its value after the package discount. It only reads.
class TFrmCPM : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmCPM(QWidget* parent = nullptr);

    QTableWidget* GrdAlunos;
    QTableWidget* GrdPacotes;
    QPushButton* BtnImprimir;

    static const int kColunaValor = 5;

    const QList<controles::LinhaCPA>& Linhas() const { return linhas_; }

    // The print choice (the current student or all of the period) and the report; none when cancelled.
    std::optional<report::PageModel> ModeloImpressao();
    void Imprimir();

protected:
    void Recarrega() override;

private:
    void AlunoAtual(int linha);

    QString periodo_;
    QList<controles::AlunoCPA> alunos_;
    QList<controles::LinhaCPA> linhas_;
};
