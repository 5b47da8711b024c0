/*
 * Fills a titled group box with fixed label lines explaining the status codes, with no state kept
 * beyond its child widgets.
 */
#include "reports/audits/LegendaStatus.h"

#include <QLabel>
#include <QBoxLayout>

LegendaStatus::LegendaStatus(QWidget* parent, Qt::Orientation orientacao) : QGroupBox(QStringLiteral("Legenda do Status da Matrícula"), parent)
{
    setObjectName(QStringLiteral("GrbLegenda"));
    // The orientation decides only the direction; texts and order stay the same for both.
    auto* layout = new QBoxLayout(orientacao == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    for (const QString& linha : {QStringLiteral("MP = Matriculado Pleno"), QStringLiteral("PM = Pré-Matriculado"),
                                 QStringLiteral("MT = Matrícula Trancada"),
                                 QStringLiteral("TR = Transferido para outra unidade")})
        layout->addWidget(new QLabel(linha, this));
}
