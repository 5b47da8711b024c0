#pragma once

#include "reports/controls/TelaCorrecao.h"

// "CNC - CONTROLE DE NOVA CHANCE": the students whose closing sends them to the new chance of an exam, whose
// exam is booked (date, time) and corrected (teacher, delivery) cell by cell. A date not yet recorded shows the
// period's new-chance date and is stored only when the user picks one.
class TFrmCNC : public TelaCorrecao {
    Q_OBJECT

public:
    explicit TFrmCNC(QWidget* parent = nullptr);

protected:
    QList<controles::LinhaCorrecao> Le(const QString& tipPrv, const QString& numPer) override;
    QString CodigoProva() const override { return QStringLiteral("N") + TipoProva(); }
};
