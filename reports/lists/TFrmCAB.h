/*
 * Declares the screen that lists scholarship holders by type and interval, and keeps the last
 * reading for its printed report.
 */
#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/TFrmControle.h"
#include "reports/lists/ControleCAB.h"

#include <optional>

class CampoData;
class QLabel;
class QPushButton;
class QTableWidget;

// "CAB - CONTROLE DE ALUNOS BOLSISTAS (PRESENÇA/APROVAÇÃO)": the holders of a scholarship type of the period.
class TFrmCAB : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmCAB(QWidget* parent = nullptr);

    QComboBox* DkcTipBolsa;
    CampoData* EdtDatIni;
    CampoData* EdtDatFim;
    QTableWidget* GrdAlunos;
    QLabel* LbQtdReg;
    QPushButton* BtnImprimir;

    const QList<listas::LinhaCAB>& Linhas() const { return linhas_; }
    std::optional<report::PageModel> ModeloImpressao();

protected:
    void Recarrega() override;

private:
    void LeTipos();
    void LeAlunos();
    int TipoEscolhido() const;

    // Row i here is row i of GrdAlunos.
    QList<listas::LinhaCAB> linhas_;
    // The interval of the last reading, which can differ from what the date fields now hold.
    QDate inicio_, fim_;
};
