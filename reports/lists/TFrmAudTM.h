#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/TFrmControle.h"
#include "reports/lists/Auditorias.h"

#include <optional>

class CampoData;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace listas {
class FichasAluno;
}

// "AUDITORIA DE TRANCAMENTO DE MATRÍCULA": the period's lock forms, optionally within an interval of lock days,
// with the student's current status, and how many enrolments of the period are locked.
class TFrmAudTM : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmAudTM(QWidget* parent = nullptr);

    CampoData* EdtDatIni;
    CampoData* EdtDatFim;
    QRadioButton* RbtOrdCrono;
    QRadioButton* RbtOrdAlfa;
    QTableWidget* GrdFTM;
    QLabel* LbQtdMT;
    QPushButton* BtnImprimir;
    listas::FichasAluno* Fichas;

    const QList<listas::LinhaFTM>& Linhas() const { return linhas_; }
    std::optional<report::PageModel> ModeloImpressao();

protected:
    void Recarrega() override;

private:
    QList<listas::LinhaFTM> linhas_;
};
