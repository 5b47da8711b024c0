/*
 * Walks the radio buttons of a group to check the one with a given letter or to read the letter of
 * the checked one.
 */
#include "registers/shared/Radios.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>

void MarcaRadioPorValor(QGroupBox* grupo, const QString& valor)
{
    for (QRadioButton* b : grupo->findChildren<QRadioButton*>()) {
        const QSignalBlocker silencio(b);
        // Exclusive buttons cannot all be unchecked by a plain setChecked(false).
        const bool exclusivo = b->autoExclusive();
        b->setAutoExclusive(false);
        // A button without the property reads as an empty string, so an empty value must be ruled
        // out first.
        b->setChecked(!valor.isEmpty() && b->property("valor").toString() == valor);
        b->setAutoExclusive(exclusivo);
    }
}

QString ValorRadioMarcado(const QGroupBox* grupo)
{
    for (const QRadioButton* b : grupo->findChildren<QRadioButton*>())
        if (b->isChecked())
            return b->property("valor").toString();
    return {};
}
