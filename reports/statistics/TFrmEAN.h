#pragma once

#include "reports/statistics/TFrmEstatistica.h"

class QButtonGroup;

// "EAN - ESTATÍSTICA DE APROVEITAMENTO POR NÍVEL": who sat each exam, how many below the mark chosen (band 1
// for 50 up to 6 for 100, each with the bands below it), passed and failed among those who sat all.
class TFrmEAN : public TFrmEstatisticaNivel {
    Q_OBJECT

public:
    explicit TFrmEAN(QWidget* parent = nullptr);
    int FaixaNota() const { return faixa_; }
    void EscolheFaixaNota(int faixa);

protected:
    QList<estatisticas::Linha> LeLinhas() override;

private:
    QButtonGroup* notas_;
    int faixa_ = 1;
};
