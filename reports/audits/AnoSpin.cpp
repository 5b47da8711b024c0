/*
 * Builds a year box around the server's date and signals four-digit years.
 */
#include "reports/audits/AnoSpin.h"

#include "core/data/Datas.h"

AnoSpin::AnoSpin(QWidget* parent) : QSpinBox(parent)
{
    setObjectName(QStringLiteral("SpeAno"));
    const int ano = ObtemDataServidor().year();
    // The range comes first, because the default maximum of 99 would cut the year down.
    setRange(ano - 50, ano + 50);
    setValue(ano);
    connect(this, &QSpinBox::textChanged, this, [this](const QString& texto) {
        if (texto.trimmed().size() == 4)
            emit anoMudou(value());
    });
}
