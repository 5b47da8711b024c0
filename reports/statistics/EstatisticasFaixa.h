#pragma once

#include "reports/statistics/TFrmEstatistica.h"

class QButtonGroup;

// A level statistic by discount band (ETIP, EDN): five band buttons, band 0 taking every band.
class TFrmEstatisticaFaixa : public TFrmEstatisticaNivel {
    Q_OBJECT

public:
    int Faixa() const { return faixa_; }
    void EscolheFaixa(int faixa);
    // The report's band line.
    QString TextoFaixa() const;
    report::PageModel GeraImpressao() const override;

protected:
    TFrmEstatisticaFaixa(QWidget* parent, const QString& codigo, const QString& titulo, const char* tabela,
                         QList<estatisticas::Soma> somas, QList<Coluna> colunas, QPageLayout::Orientation orientacao);
    QList<estatisticas::Linha> LeLinhas() override;
    // The report's table: the rows shown under the report's own headings.
    virtual estatisticas::Tabela Tabela() const = 0;

private:
    const char* tabela_;
    QList<estatisticas::Soma> somas_;
    QButtonGroup* faixas_;
    QPageLayout::Orientation orientacao_;
    int faixa_ = 0;
};

// "ETIP - ESTATÍSTICA DE TRANCAMENTOS DE INÍCIO DE PERÍODO".
class TFrmETIP : public TFrmEstatisticaFaixa {
    Q_OBJECT

public:
    explicit TFrmETIP(QWidget* parent = nullptr);

protected:
    estatisticas::Tabela Tabela() const override;
};

// "EDN - ESTATÍSTICA DE DESISTÊNCIAS POR NÍVEL".
class TFrmEDN : public TFrmEstatisticaFaixa {
    Q_OBJECT

public:
    explicit TFrmEDN(QWidget* parent = nullptr);

protected:
    estatisticas::Tabela Tabela() const override;
};
