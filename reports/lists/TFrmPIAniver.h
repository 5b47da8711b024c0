#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/TFrmControle.h"
#include "reports/lists/Aniversariantes.h"

#include <optional>

class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

// "EMITIR LISTAS DE ANIVERSARIANTES": the students of a period (regular courses or the course line), the
// teachers or the staff born in a month.
class TFrmPIAniver : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmPIAniver(QWidget* parent = nullptr);

    QComboBox* CbxSelMeses;
    QRadioButton* RbtAluno;
    QRadioButton* RbtProfessor;
    QRadioButton* RbtAdministracao;
    QStackedWidget* Paineis;
    QTableWidget* PanAlunos;
    QTableWidget* PanAlunosLV;
    QTableWidget* PanProfessor;
    QTableWidget* PanAdministracao;
    QPushButton* BtnImprimir;

    listas::TipoAniversariante Tipo() const;
    const QList<listas::Aniversariante>& Linhas() const { return linhas_; }
    std::optional<report::PageModel> ModeloImpressao();

protected:
    void Recarrega() override;

private:
    QTableWidget* Painel(listas::TipoAniversariante tipo) const;

    QList<listas::Aniversariante> linhas_;
};
