#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/TFrmControle.h"
#include "reports/lists/Auditorias.h"

#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace listas {
class FichasAluno;
}

// The transfer audits' common part: the year spin "Transferências em" of the course line, the status legend.
class TFrmAudTr : public TFrmControle {
    Q_OBJECT

public:
    QSpinBox* SpeAno;

protected:
    TFrmAudTr(const QString& titulo, QWidget* parent);
    // The year of the course line's filter; none for regular courses.
    std::optional<int> Ano() const;
    // A tab's or the screen's body: the grid, its count and record buttons (and the print button when given).
    QWidget* Pagina(QTableWidget* grade, QLabel* contador, listas::FichasAluno* fichas, QPushButton* imprimir);
};

// "AUDITORIA DE TRANSFERÊNCIAS - OUTRA UNIDADE": transfers sent to other units and students received from them.
class TFrmAudTrTrou : public TFrmAudTr {
    Q_OBJECT

public:
    explicit TFrmAudTrTrou(QWidget* parent = nullptr);

    QTabWidget* PgcTrou;
    QTableWidget* GrdTrouEnv;
    QTableWidget* GrdTrouRec;
    QLabel* LbQtdTrouEnv;
    QLabel* LbQtdTrouRec;
    QPushButton* BtnImprimirEnv;
    QPushButton* BtnImprimirRec;
    listas::FichasAluno* FichasEnv;
    listas::FichasAluno* FichasRec;

    const QList<listas::LinhaTROU>& Enviadas() const { return enviadas_; }
    const QList<listas::LinhaTROU>& Recebidas() const { return recebidas_; }
    std::optional<report::PageModel> ModeloEnviadas();
    std::optional<report::PageModel> ModeloRecebidas();

protected:
    void Recarrega() override;

private:
    QList<listas::LinhaTROU> enviadas_, recebidas_;
};

// "AUDITORIA DE TRANSFERÊNCIAS - MESMA UNIDADE": class transfers inside the branch.
class TFrmAudTrMesmaUni : public TFrmAudTr {
    Q_OBJECT

public:
    explicit TFrmAudTrMesmaUni(QWidget* parent = nullptr);

    QTableWidget* GrdFTT;
    QLabel* LbQtdFTT;
    listas::FichasAluno* Fichas;

    const QList<listas::LinhaFTT>& Linhas() const { return linhas_; }

protected:
    void Recarrega() override;

private:
    QList<listas::LinhaFTT> linhas_;
};
