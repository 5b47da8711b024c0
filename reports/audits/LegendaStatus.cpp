#include "reports/audits/LegendaStatus.h"

#include <QLabel>
#include <QVBoxLayout>

LegendaStatus::LegendaStatus(QWidget* parent) : QGroupBox(QStringLiteral("Legenda do Status da Matrícula"), parent)
{
    setObjectName(QStringLiteral("GrbLegenda"));
    auto* layout = new QVBoxLayout(this);
    for (const QString& linha : {QStringLiteral("MP = Matriculado Pleno"), QStringLiteral("PM = Pré-Matriculado"),
                                 QStringLiteral("MT = Matrícula Trancada"),
                                 QStringLiteral("TR = Transferido para outra unidade")})
        layout->addWidget(new QLabel(linha, this));
}
